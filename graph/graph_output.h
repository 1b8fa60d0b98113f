#pragma once
// Where a graph is drawn and what happens to it when it is finished: shown
// until the user answers (the desktop, `--plot` without files), or written
// to files (`--plot --png/--pcl`). The graphs draw; the output decides.

#include <functional>
#include <string>

#include "platform/gfx/device.h"

namespace sumvelta {

class GraphOutput {
 public:
  virtual ~GraphOutput() = default;

  // The device the graphs draw on. It lives as long as the output, so a
  // second graph reuses its screen memory.
  gfx::Device& device() { return device_; }

  // Enters graphics mode on the device (gfx::Device::InitGraph). False with
  // the reason when the graph cannot be shown.
  virtual bool Open(gfx::Device& device, std::string& reason) = 0;
  // The graph (or its error text) is complete on the device; returns when
  // the user is done with it. printable: the user's answer may print it.
  virtual void Finish(gfx::Device& device, bool printable) = 0;
  // Leaves graphics mode.
  virtual void Close(gfx::Device& device) = 0;

  // Several graphs of one run, shown one at a time: page `shown` is
  // complete on the device, and turn(page) draws another in its place.
  struct Pages {
    int count = 1;
    int shown = 0;
    std::function<void(int page)> turn;
  };
  // As Finish, for pages the user may turn; an output that cannot turn them
  // finishes the page shown. The pages may be printed.
  virtual void FinishPages(gfx::Device& device, const Pages& pages) {
    (void)pages;
    Finish(device, true);
  }

 private:
  gfx::Device device_;
};

}  // namespace sumvelta
