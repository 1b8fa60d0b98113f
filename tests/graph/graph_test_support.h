#pragma once
// Helpers for graph tests: an output that keeps the finished screen, a
// presenter with scripted keys, and a pixel-for-pixel image comparison.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expr/session.h"
#include "graph/graph_output.h"
#include "graph/graphs.h"
#include "graph_session.h"
#include "platform/gfx/png.h"
#include "platform/gfx/presenter.h"

namespace sumvelta::testing {

// The function graph of formula, evaluated in a formula session of its own.
inline GraphOutcome DrawFunction(std::string_view formula, Real a, Real b, GraphOutput& output) {
  expr::Session session;
  return GraphFunction(session, formula, a, b, output);
}

// Keeps the picture each finished graph left on the device.
class RecordingOutput final : public GraphOutput {
 public:
  bool Open(gfx::Device& device, std::string& reason) override {
    if (!fail_reason.empty()) {
      reason = fail_reason;
      return false;
    }
    device.InitGraph();
    ++opens;
    return true;
  }
  void Finish(gfx::Device& device, bool printable_graph) override {
    picture = device.picture();
    printable = printable_graph;
    ++finishes;
  }
  void Close(gfx::Device& device) override {
    device.CloseGraph();
    ++closes;
  }

  std::string fail_reason;  // set: Open fails with it
  std::optional<gfx::Picture> picture;
  bool printable = false;
  int opens = 0, finishes = 0, closes = 0;
};

// What a scripted presenter was asked to do; it outlives the presenter.
struct PresenterLog {
  int shows = 0;
  bool closed = false;
  std::vector<std::string> statuses;
};

// Shows nothing; hands out the keys it was given, then Return.
class ScriptedPresenter final : public gfx::Presenter {
 public:
  ScriptedPresenter(std::deque<gfx::Key> keys, PresenterLog& log)
      : keys_(std::move(keys)), log_(log) {}
  void Show(const gfx::Picture&) override { ++log_.shows; }
  void SetStatus(std::string_view text) override { log_.statuses.emplace_back(text); }
  std::optional<gfx::Key> ReadKey(int timeout_ms) override {
    if (keys_.empty()) {
      if (timeout_ms >= 0) return std::nullopt;
      return gfx::Key{gfx::Key::Kind::kReturn, 0};
    }
    gfx::Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void Close() override { log_.closed = true; }
  std::string_view name() const override { return "scripted"; }

 private:
  std::deque<gfx::Key> keys_;
  PresenterLog& log_;
};

inline gfx::Key Char(char32_t c) {
  return {gfx::Key::Kind::kCharacter, c};
}
inline gfx::Key Return() {
  return {gfx::Key::Kind::kReturn, 0};
}
inline gfx::Key Escape() {
  return {gfx::Key::Kind::kEscape, 0};
}

// Equal images, or the number of differing pixels and the first of them.
inline ::testing::AssertionResult SameImage(const gfx::Framebuffer& actual,
                                            const gfx::Framebuffer& expected) {
  if (actual.width() != expected.width() || actual.height() != expected.height()) {
    return ::testing::AssertionFailure()
           << "size " << actual.width() << "x" << actual.height() << ", expected "
           << expected.width() << "x" << expected.height();
  }
  long differing = 0;
  int fx = -1, fy = -1;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      if (actual.at(x, y) != expected.at(x, y)) {
        if (differing++ == 0) fx = x, fy = y;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << " pixels differ; the first at (" << fx << ", " << fy << "): colour "
         << int(actual.at(fx, fy)) << ", expected " << int(expected.at(fx, fy));
}

// The pixels of one colour in a column or a row, as their coordinates.
inline std::vector<int> RowsOfColourInColumn(const gfx::Framebuffer& f, int x,
                                             std::uint8_t colour) {
  std::vector<int> rows;
  for (int y = 0; y < f.height(); ++y) {
    if (f.at(x, y) == colour) rows.push_back(y);
  }
  return rows;
}

}  // namespace sumvelta::testing
