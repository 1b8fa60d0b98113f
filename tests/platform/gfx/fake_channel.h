#pragma once
// A terminal channel for tests: keeps the raw bytes sent, answers queries
// from a table and counts them.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/presenter.h"

namespace gfx::testing {

class FakeChannel final : public TerminalChannel {
 public:
  void WriteRaw(std::string_view bytes) override { raw += bytes; }
  std::optional<std::string> Ask(std::string_view query, std::string_view, int) override {
    queries.emplace_back(query);
    auto it = answers.find(std::string(query));
    if (it == answers.end()) return std::nullopt;
    return it->second;
  }

  std::string raw;
  std::vector<std::string> queries;
  std::map<std::string, std::string> answers;
};

}  // namespace gfx::testing
