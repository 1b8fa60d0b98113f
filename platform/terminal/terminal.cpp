/*
 * Builds the blocking calls of Terminal on its virtual ones, so a subclass gets them by overriding
 * RequestSize, WaitForNewSize and QueryUntil. The query calls supply the test that tells
 * QueryUntil when to stop.
 */
#include "platform/terminal/terminal.h"

namespace term {
namespace {

constexpr std::string_view kDeviceAttributesRequest = "\x1b[c";

// The primary device attributes: ESC [ ? params c.
bool IsDeviceAttributes(std::string_view sequence) {
  return sequence.starts_with("\x1b[?") && sequence.ends_with('c');
}

}  // namespace

std::optional<Size> Terminal::RequestSizeAndWait(Size size, int timeout_ms) {
  const Size before = this->size();
  if (!RequestSize(size)) return std::nullopt;
  // A terminal that already changed size inside RequestSize skips the wait.
  if (this->size() == before) WaitForNewSize(before, timeout_ms);
  return this->size();
}

std::optional<std::string> Terminal::Query(std::string_view query, std::string_view terminator,
                                           int timeout_ms) {
  const std::string end(terminator);
  return QueryUntil(
      query, [end](std::string_view, std::string_view last) { return last.ends_with(end); },
      timeout_ms);
}

std::optional<DeviceAttributesReply> Terminal::QueryWithDeviceAttributes(std::string_view query,
                                                                         int timeout_ms) {
  std::string sent(query);
  sent += kDeviceAttributesRequest;
  std::size_t attributes_length = 0;
  std::optional<std::string> reply = QueryUntil(
      sent,
      [&attributes_length](std::string_view, std::string_view last) {
        if (!IsDeviceAttributes(last)) return false;
        attributes_length = last.size();
        return true;
      },
      timeout_ms);
  // A zero length means the test accepted no sequence; the last check keeps the subtraction below
  // from wrapping.
  if (!reply || attributes_length == 0 || attributes_length > reply->size()) return std::nullopt;
  // The accepted sequence ends the reply: ESC [ ? 1 u followed by ESC [ ? 6 2 c is 11 bytes, 6 of
  // them attributes, so the split is at 5.
  const std::size_t split = reply->size() - attributes_length;
  return DeviceAttributesReply{reply->substr(0, split), reply->substr(split)};
}

}  // namespace term
