#pragma once
// A set of commands 0 to 255. Commands above 255 are never members and are
// always reported as enabled by the views (see TView::CommandEnabled).

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace tui {

class TCommandSet {
 public:
  TCommandSet() = default;
  TCommandSet(std::initializer_list<std::uint16_t> commands) {
    for (auto c : commands) EnableCmd(c);
  }
  static TCommandSet All() {
    TCommandSet s;
    s.bits_.set();
    return s;
  }

  // True when the command is a member; always true above 255.
  bool Has(std::uint16_t command) const { return command > 255 || bits_.test(command); }
  void EnableCmd(std::uint16_t command) {
    if (command <= 255) bits_.set(command);
  }
  void DisableCmd(std::uint16_t command) {
    if (command <= 255) bits_.reset(command);
  }
  void EnableCmd(const TCommandSet& s) { bits_ |= s.bits_; }
  void DisableCmd(const TCommandSet& s) { bits_ &= ~s.bits_; }
  bool IsEmpty() const { return bits_.none(); }

  TCommandSet& operator+=(std::uint16_t c) {
    EnableCmd(c);
    return *this;
  }
  TCommandSet& operator-=(std::uint16_t c) {
    DisableCmd(c);
    return *this;
  }
  TCommandSet& operator+=(const TCommandSet& s) {
    EnableCmd(s);
    return *this;
  }
  TCommandSet& operator-=(const TCommandSet& s) {
    DisableCmd(s);
    return *this;
  }
  friend TCommandSet operator&(TCommandSet a, const TCommandSet& b) {
    a.bits_ &= b.bits_;
    return a;
  }
  bool operator==(const TCommandSet&) const = default;

 private:
  std::bitset<256> bits_;
};

}  // namespace tui
