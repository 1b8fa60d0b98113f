/*
 * Reads and writes numbers, strings, rectangles and whole objects as bytes, low byte first, over a
 * memory buffer or a buffered file. Typed calls go through ReadBytes and WriteBytes, which count
 * the offset and hand over to ReadRaw and WriteRaw. The first error sticks: later reads yield
 * zeros and later writes do nothing, so a caller can check once at the end. Put writes the id of
 * an object's class and GetObject picks the factory by that id, so classes must be registered
 * first. Links between sibling views travel as indexes and are set once the subviews exist.
 */
#include "platform/tui/core/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <typeindex>

#include "platform/tui/core/group.h"
#include "platform/tui/core/stream_ids.h"

namespace tui {
namespace {

// The two maps mirror each other: byId finds the factory when reading, byType the id when writing.
struct Registry {
  struct Entry {
    std::type_index type;
    TStreamableFactory build;
  };
  std::map<std::uint16_t, Entry> byId;
  std::map<std::type_index, std::uint16_t> byType;
};

// Built on first use, so a registration made during static initialisation already finds it.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Counts one level of objects inside objects for as long as it lives.
class Nesting {
 public:
  explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
  ~Nesting() { --depth_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  int& depth_;
};

bool InCoordinateRange(int v) {
  return v >= -TStream::kMaxCoordinate && v <= TStream::kMaxCoordinate;
}

}  // namespace

// --- Registry ---

void RegisterStreamable(std::uint16_t id, const std::type_info& type, TStreamableFactory build) {
  if (id == kNullStreamId) throw std::logic_error("stream id 0 is the empty-object record");
  Registry& r = TheRegistry();
  const std::type_index key(type);
  auto by_id = r.byId.find(id);
  auto by_type = r.byType.find(key);
  // Registering the same pair again is harmless and keeps the first factory. A clash in only the
  // id or only the class throws below.
  if (by_id != r.byId.end() && by_id->second.type == key) return;
  if (by_id != r.byId.end() || by_type != r.byType.end()) {
    throw std::logic_error("stream id " + std::to_string(id) + " or class " + type.name() +
                           " is registered already");
  }
  r.byId.emplace(id, Registry::Entry{key, build});
  r.byType.emplace(key, id);
}

std::uint16_t StreamIdOf(const TStreamable& object) {
  const Registry& r = TheRegistry();
  // The match is on the object's exact class: a derived class that is not registered itself is not
  // found through its base.
  auto it = r.byType.find(std::type_index(typeid(object)));
  return it == r.byType.end() ? kNullStreamId : it->second;
}

// --- Status ---

TStream::~TStream() = default;

void TStream::Error(int code, int info) {
  // Keeps the first error, since later ones are often just its consequences.
  if (status_ != stOk) return;
  status_ = code;
  errorInfo_ = info;
}

// Returns the condition and not the stream's state, so true does not mean ok(): an earlier error
// may still stand.
bool TStream::Check(bool condition) {
  if (!condition) Error(stBadData, static_cast<int>(offset_));
  return condition;
}

// --- Reading ---

void TStream::ReadBytes(void* data, std::size_t size) {
  if (size == 0) return;
  if (ok()) {
    // Never ask the source for more than it holds: a length from damaged
    // input must not read on into whatever follows.
    if (size > RemainingRaw()) {
      Error(stReadError, static_cast<int>(offset_));
    } else if (ReadRaw(data, size) != size) {
      Error(stReadError, static_cast<int>(offset_));
    } else {
      offset_ += size;
      return;
    }
  }
  // Each failure ends here with zeroed data and an unmoved offset, so callers that assemble
  // numbers never use uninitialised bytes.
  std::memset(data, 0, size);
}

std::uint8_t TStream::ReadU8() {
  std::uint8_t b = 0;
  ReadBytes(&b, 1);
  return b;
}

std::uint16_t TStream::ReadU16() {
  std::uint8_t b[2];
  ReadBytes(b, 2);
  // The bytes 34 12 (hex) give 0x1234 on every machine, whatever its own byte order.
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t TStream::ReadU32() {
  std::uint8_t b[4];
  ReadBytes(b, 4);
  return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
         std::uint32_t{b[3]} << 24;
}

std::int16_t TStream::ReadI16() {
  return static_cast<std::int16_t>(ReadU16());
}

std::int32_t TStream::ReadI32() {
  return static_cast<std::int32_t>(ReadU32());
}

// The exponent byte e stands for 2^(e - 129) times 1.f; the double keeps the
// same 39 fraction bits at the top of its 52, so the value is exact.
double TStream::ReadReal() {
  std::uint8_t b[6];
  ReadBytes(b, 6);
  // A zero exponent byte means 0.0 whatever the other bytes hold. A failed read also ends here.
  if (b[0] == 0) return 0.0;
  std::uint64_t word = 0;
  // b[5] is the top byte: its high bit is the sign, the rest the highest fraction bits. For 1.5
  // the bytes are 129, 0, 0, 0, 0, 64, so the exponent becomes 1023 and the fraction 2^38, which
  // moves up to bit 51 of the double.
  for (int i = 5; i >= 1; --i) word = word << 8 | b[i];
  const std::uint64_t sign = word >> 39;
  const std::uint64_t fraction = word & ((std::uint64_t{1} << 39) - 1);
  const std::uint64_t exponent = static_cast<std::uint64_t>(b[0] - 129 + 1023);
  const std::uint64_t bits = sign << 63 | exponent << 52 | fraction << 13;
  return std::bit_cast<double>(bits);
}

std::string TStream::ReadString() {
  const std::size_t n = ReadU8();
  std::string s(n, '\0');
  ReadBytes(s.data(), n);
  return ok() ? s : std::string();
}

std::string TStream::ReadLongString() {
  const std::uint32_t n = ReadU32();
  if (!Check(n <= kMaxLongString)) return {};
  // The length is checked before the string is allocated, so a damaged one cannot claim memory for
  // bytes that are not there.
  if (n > Remaining()) {
    Error(stReadError, static_cast<int>(offset_));
    return {};
  }
  std::string s(n, '\0');
  ReadBytes(s.data(), n);
  return ok() ? s : std::string();
}

std::string TStream::ReadFixedString(std::size_t capacity) {
  const std::size_t n = ReadU8();
  std::string s(capacity, '\0');
  // The whole field is read whatever the length says, so the next value starts in the right place:
  // capacity 8 with length 3 takes 9 bytes and returns 3.
  ReadBytes(s.data(), capacity);
  if (!Check(n <= capacity) || !ok()) return {};
  s.resize(n);
  return s;
}

TPoint TStream::ReadPoint() {
  TPoint p;
  p.x = ReadI16();
  p.y = ReadI16();
  if (!Check(InCoordinateRange(p.x) && InCoordinateRange(p.y))) return {};
  return p;
}

TRect TStream::ReadRect() {
  TPoint a = ReadPoint();
  TPoint b = ReadPoint();
  // Corners may coincide, so an empty rectangle passes; an inverted one is bad data.
  if (!Check(b.x >= a.x && b.y >= a.y)) return {};
  return {a, b};
}

std::size_t TStream::ReadCount(std::size_t max, std::size_t min_bytes) {
  const std::size_t n = ReadU16();
  if (!Check(n <= max)) return 0;
  // Each item needs at least min_bytes, so a count the rest of the input cannot hold fails before
  // the caller loops or reserves: 1000 items of 4 bytes with 100 bytes left gives 0.
  if (n * min_bytes > Remaining()) {
    Error(stReadError, static_cast<int>(offset_));
    return 0;
  }
  return ok() ? n : 0;
}

// --- Writing ---

void TStream::WriteBytes(const void* data, std::size_t size) {
  if (!ok() || size == 0) return;
  if (!WriteRaw(data, size)) {
    Error(stWriteError, static_cast<int>(offset_));
    return;
  }
  offset_ += size;
}

void TStream::WriteU8(std::uint8_t v) {
  WriteBytes(&v, 1);
}

void TStream::WriteU16(std::uint16_t v) {
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  WriteBytes(b, 2);
}

void TStream::WriteU32(std::uint32_t v) {
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16),
                             static_cast<std::uint8_t>(v >> 24)};
  WriteBytes(b, 4);
}

void TStream::WriteI16(std::int16_t v) {
  WriteU16(static_cast<std::uint16_t>(v));
}

void TStream::WriteI32(std::int32_t v) {
  WriteU32(static_cast<std::uint32_t>(v));
}

void TStream::WriteI16Checked(int v) {
  // Values outside 16 bits, such as 40000, are refused instead of wrapping to a negative number.
  if (!Check(v >= std::numeric_limits<std::int16_t>::min() &&
             v <= std::numeric_limits<std::int16_t>::max())) {
    return;
  }
  WriteI16(static_cast<std::int16_t>(v));
}

// A real's double has its low 13 fraction bits clear and an exponent from
// -128 to 126, so both fit the 6 bytes without rounding.
void TStream::WriteReal(double d) {
  std::uint8_t b[6] = {};
  // Negative zero also compares equal to 0.0, so it is written as six zero bytes and loses its
  // sign.
  if (d != 0.0) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    // Refuses what would need rounding, such as 0.1, whose low fraction bits are set. Infinity and
    // NaN fail on their exponent of 1024.
    const bool holds = exponent >= -128 && exponent <= 126 && (bits & ((1u << 13) - 1)) == 0;
    if (!Check(holds)) return;
    const std::uint64_t fraction = (bits & ((std::uint64_t{1} << 52) - 1)) >> 13;
    const std::uint64_t word = fraction | (bits >> 63) << 39;
    b[0] = static_cast<std::uint8_t>(exponent + 129);
    for (int i = 1; i <= 5; ++i) b[i] = static_cast<std::uint8_t>(word >> (8 * (i - 1)));
  }
  WriteBytes(b, 6);
}

void TStream::WriteString(std::string_view s) {
  // Checked before the length byte goes out, so a string that is too long leaves nothing half
  // written.
  if (!Check(s.size() <= 255)) return;
  WriteU8(static_cast<std::uint8_t>(s.size()));
  WriteBytes(s.data(), s.size());
}

void TStream::WriteLongString(std::string_view s) {
  if (!Check(s.size() <= kMaxLongString)) return;
  WriteU32(static_cast<std::uint32_t>(s.size()));
  WriteBytes(s.data(), s.size());
}

void TStream::WriteFixedString(std::string_view s, std::size_t capacity) {
  if (!Check(capacity <= 255 && s.size() <= capacity)) return;
  // Pads with zeros to the full capacity, which ReadFixedString relies on: the field takes
  // capacity + 1 bytes for any text.
  std::string field(capacity, '\0');
  field.replace(0, s.size(), s);
  WriteU8(static_cast<std::uint8_t>(s.size()));
  WriteBytes(field.data(), field.size());
}

void TStream::WritePoint(TPoint p) {
  if (!Check(InCoordinateRange(p.x) && InCoordinateRange(p.y))) return;
  WriteI16(static_cast<std::int16_t>(p.x));
  WriteI16(static_cast<std::int16_t>(p.y));
}

void TStream::WriteRect(const TRect& r) {
  WritePoint(r.a);
  WritePoint(r.b);
}

void TStream::WriteCount(std::size_t n) {
  if (!Check(n <= 0xFFFF)) return;
  WriteU16(static_cast<std::uint16_t>(n));
}

// --- Objects ---

void TStream::Put(const TStreamable* object) {
  if (!ok()) return;
  if (object == nullptr) {
    WriteU16(kNullStreamId);
    return;
  }
  const std::uint16_t id = StreamIdOf(*object);
  // An unregistered class must fail here; writing its null id would read back as an empty object.
  if (id == kNullStreamId) {
    Error(stPutError, 0);
    return;
  }
  // Limits the recursion through Store, so objects that contain each other in a circle end in an
  // error instead of exhausting the stack. Nothing of the refused object has been written yet.
  if (!Check(depth_ < kMaxNesting)) return;
  Nesting nesting(depth_);
  WriteU16(id);
  object->Store(*this);
}

std::unique_ptr<TStreamable> TStream::GetObject() {
  const std::uint16_t id = ReadU16();
  if (!ok() || id == kNullStreamId) return nullptr;
  const Registry& r = TheRegistry();
  auto it = r.byId.find(id);
  if (it == r.byId.end()) {
    // The unknown id is kept as the error's info. Reading cannot skip such an object, because its
    // record carries no length.
    Error(stGetError, id);
    return nullptr;
  }
  if (!Check(depth_ < kMaxNesting)) return nullptr;
  Nesting nesting(depth_);
  std::unique_ptr<TStreamable> object = it->second.build(*this);
  // A factory may return an object filled with zeros after a failed read; it is destroyed here and
  // not handed out.
  if (!ok()) return nullptr;
  return object;
}

// --- Links ---

void TStream::WriteLink(const TView& from, const TView* to) {
  int index = -1;
  const TGroup* owner = from.owner();
  // An index means something only among the subviews of the group being stored right now, so both
  // views must belong to the innermost StoringGroup. Any other link is written as kNoIndex.
  if (to != nullptr && owner != nullptr && to->owner() == owner && !storing_.empty() &&
      storing_.back() == owner) {
    index = owner->IndexOf(to);
  }
  WriteU16(index < 0 ? kNoIndex : static_cast<std::uint16_t>(index));
}

void TStream::WriteSubview(const TGroup& group, const TView* view) {
  const int index = view != nullptr ? group.IndexOf(view) : -1;
  WriteU16(index < 0 ? kNoIndex : static_cast<std::uint16_t>(index));
}

TView* TStream::SubviewAt(const TGroup& group, std::uint16_t index) {
  // kNoIndex is a valid empty link and gives nullptr without an error; an index past the list
  // marks the stream as bad.
  if (index == kNoIndex || !ok()) return nullptr;
  const auto& list = group.subviews();
  if (!Check(index < list.size())) return nullptr;
  return list[index].get();
}

TStream::StoringGroup::StoringGroup(TStream& s, const TGroup& group) : s_(s) {
  // A stack, because a subview may itself be a group that stores its own subviews before this one
  // is done.
  s_.storing_.push_back(&group);
}

TStream::StoringGroup::~StoringGroup() {
  s_.storing_.pop_back();
}

TStream::LoadingGroup::LoadingGroup(TStream& s) : s_(s) {
  // Each group being loaded collects its links in its own scope, so indexes of a nested group are
  // not mixed with those of its owner.
  s_.scopes_.emplace_back();
}

TStream::LoadingGroup::~LoadingGroup() {
  s_.scopes_.pop_back();
}

// Call it when all subviews are built, since a link may point to a later sibling. The list must be
// in the order used for storing, or the indexes name other views.
void TStream::LoadingGroup::Resolve(const std::vector<std::unique_ptr<TView>>& subviews) {
  std::vector<PendingLink> links = std::move(s_.scopes_.back());
  s_.scopes_.back().clear();
  for (PendingLink& link : links) {
    if (!s_.ok()) return;
    if (!s_.Check(link.index < subviews.size())) return;
    // The setter returns false when it does not accept the view, which becomes bad data and stops
    // the loop on its next turn.
    s_.Check(link.set(subviews[link.index].get()));
  }
}

// --- Memory ---

void TMemoryStream::Seek(std::size_t position) {
  pos_ = std::min(position, bytes_.size());
}

std::size_t TMemoryStream::ReadRaw(void* data, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size() - pos_);
  std::memcpy(data, bytes_.data() + pos_, n);
  pos_ += n;
  return n;
}

bool TMemoryStream::WriteRaw(const void* data, std::size_t size) {
  // Writing overwrites from the current position and grows the buffer only past its end: 5 bytes
  // at position 2 of a 4-byte buffer make it 7 long.
  if (pos_ + size > bytes_.size()) bytes_.resize(pos_ + size);
  std::memcpy(bytes_.data() + pos_, data, size);
  pos_ += size;
  return true;
}

// --- Files ---

TBufStream::TBufStream(const std::string& path, Mode mode, std::size_t buffer_size)
    : mode_(mode), buffer_(std::max<std::size_t>(buffer_size, 1)) {
  if (mode == Mode::kRead) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // Only regular files are read, because RemainingRaw needs a size known in advance.
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ >= 0) size_ = static_cast<std::uint64_t>(st.st_size);
  } else {
    // An existing file is emptied at once, before anything is written.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  }
  if (fd_ < 0) Error(stInitError, errno);
}

TBufStream::~TBufStream() {
  Close();
}

std::uint64_t TBufStream::RemainingRaw() const {
  if (fd_ < 0 || mode_ != Mode::kRead) return 0;
  // Counts bytes handed out, not bytes fetched into the buffer, against the size found at opening.
  return size_ - position_;
}

std::size_t TBufStream::ReadRaw(void* data, std::size_t size) {
  if (fd_ < 0) return 0;
  if (mode_ != Mode::kRead) {
    Error(stError, 0);
    return 0;
  }
  auto* out = static_cast<std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < size) {
    // Bytes from begin_ to end_ are fetched but not yet handed out; the file is read again only
    // when none are left.
    if (begin_ == end_) {
      ssize_t n;
      do {
        n = ::read(fd_, buffer_.data(), buffer_.size());
      } while (n < 0 && errno == EINTR);
      // End of file or an error leaves a short count, which ReadBytes turns into stReadError.
      if (n <= 0) break;
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    const std::size_t take = std::min(size - done, end_ - begin_);
    std::memcpy(out + done, buffer_.data() + begin_, take);
    begin_ += take;
    done += take;
  }
  position_ += done;
  return done;
}

bool TBufStream::WriteOut(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    // write may be interrupted or take only part of the data, so the loop goes on until all of it
    // is out.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool TBufStream::WriteRaw(const void* data, std::size_t size) {
  if (fd_ < 0) return false;
  if (mode_ != Mode::kCreate) {
    Error(stError, 0);
    return false;
  }
  const auto* in = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    // A full buffer is written only when more data follows. With a 4-byte buffer, 6 bytes write 4
    // to the file and leave 2 for Flush.
    if (end_ == buffer_.size()) {
      if (!WriteOut(buffer_.data(), end_)) return false;
      end_ = 0;
    }
    const std::size_t take = std::min(size, buffer_.size() - end_);
    std::memcpy(buffer_.data() + end_, in, take);
    end_ += take;
    in += take;
    size -= take;
  }
  return true;
}

void TBufStream::Flush() {
  if (fd_ < 0 || mode_ != Mode::kCreate || end_ == 0) return;
  // Once a write has failed, the rest is dropped rather than written after a gap.
  if (ok() && !WriteOut(buffer_.data(), end_)) Error(stWriteError, static_cast<int>(offset()));
  // Emptied after a failure too, so a second Flush does not try the same bytes again.
  end_ = 0;
}

void TBufStream::Close() {
  if (fd_ < 0) return;
  Flush();
  // A delayed write error may show up only at close, so it counts for a written file. To learn of
  // it, call Close and check the status before the stream is destroyed.
  if (::close(fd_) != 0 && mode_ == Mode::kCreate) Error(stWriteError, errno);
  // Makes a second Close do nothing, so the destructor may follow an explicit one.
  fd_ = -1;
}

}  // namespace tui
