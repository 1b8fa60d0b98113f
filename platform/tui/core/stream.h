#pragma once
// Object streams: binary records over a file (TBufStream) or a memory buffer
// (TMemoryStream), as the saved desktop uses them.
//
// Values are little-endian. Strings come in two forms: the short form is a
// length byte and at most 255 characters (titles, labels, button texts,
// cluster items); the long form is a 32-bit length and at most
// kMaxLongString characters (static texts, window titles, which may be file
// paths, input-line texts, list items). A real is the 6-byte real: byte 0
// the exponent biased by 129 (0 for the value zero), bytes 1 to 5 the 39
// stored significand bits, lowest first, with the sign in the top bit of
// byte 5.
//
// An object is written as its class's 16-bit stream id followed by what its
// Store writes; id 0 is the empty-object record (a null pointer). Get reads
// the id and builds the object through the factory registered for it.
//
// The status turns bad on the first error and stays bad; the first error's
// code and information are kept. Nothing is read past the end of the input,
// and once the status is bad every read returns zero or empty and every
// write is dropped. Loading code therefore reads a whole record and checks
// the status once, instead of after every field.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/tui/core/geometry.h"
#include "platform/tui/core/streamable.h"

namespace tui {

class TGroup;
class TView;

// Stream status codes (TStream::status()).
inline constexpr int stOk = 0;
// An operation the stream cannot do (reading a stream opened for writing).
inline constexpr int stError = -1;
// The file could not be opened or created.
inline constexpr int stInitError = -2;
// A read past the end of the input, or the file could not be read.
inline constexpr int stReadError = -3;
// The file could not be written.
inline constexpr int stWriteError = -4;
// Get met a type id that is not registered (information: the id).
inline constexpr int stGetError = -5;
// Put of an object whose class is not registered.
inline constexpr int stPutError = -6;
// A value outside what its record allows: a length or count beyond its
// bound, an index that names nothing, nesting deeper than kMaxNesting, an
// object of the wrong kind. The information is the byte offset.
inline constexpr int stBadData = -7;

class TStream {
 public:
  // The most characters a long-form string may hold.
  static constexpr std::uint32_t kMaxLongString = 1u << 20;
  // How deeply objects may be stored inside one another.
  static constexpr int kMaxNesting = 32;
  // The largest magnitude a stored coordinate may have.
  static constexpr int kMaxCoordinate = 2048;
  // A link or index that names no view.
  static constexpr std::uint16_t kNoIndex = 0xFFFF;

  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream();

  int status() const { return status_; }
  int errorInfo() const { return errorInfo_; }
  bool ok() const { return status_ == stOk; }
  // Records an error; only the first one is kept. Derived streams may react
  // to it (and must call this).
  virtual void Error(int code, int info);
  // Records stBadData at the current offset unless condition holds; returns
  // condition. Load uses it for every bound a field must keep.
  bool Check(bool condition);
  // Bytes read or written so far.
  std::uint64_t offset() const { return offset_; }
  // Bytes left to read.
  std::uint64_t Remaining() const { return ok() ? RemainingRaw() : 0; }

  // --- Values ---
  void ReadBytes(void* data, std::size_t size);  // zeros when it fails
  std::uint8_t ReadU8();
  std::uint16_t ReadU16();
  std::uint32_t ReadU32();
  std::int16_t ReadI16();
  std::int32_t ReadI32();
  // A 6-byte real, as the exact double it stands for (0 for exponent 0).
  double ReadReal();
  std::string ReadString();
  std::string ReadLongString();
  // A field of fixed size: the length byte, then always capacity bytes.
  std::string ReadFixedString(std::size_t capacity);
  // Four 16-bit coordinates; each within kMaxCoordinate and b not left of
  // or above a.
  TRect ReadRect();
  TPoint ReadPoint();
  // A 16-bit count of at most max elements of at least min_bytes each, all
  // of which must still be in the input.
  std::size_t ReadCount(std::size_t max, std::size_t min_bytes);

  void WriteBytes(const void* data, std::size_t size);
  void WriteU8(std::uint8_t v);
  void WriteU16(std::uint16_t v);
  void WriteU32(std::uint32_t v);
  void WriteI16(std::int16_t v);
  void WriteI32(std::int32_t v);
  // A value a 6-byte real holds (39 fraction bits, binary exponent -128 to
  // 126) in its 6 bytes; any other value is bad data.
  void WriteReal(double v);
  // Longer than 255 characters: stBadData, nothing written.
  void WriteString(std::string_view s);
  void WriteLongString(std::string_view s);
  void WriteFixedString(std::string_view s, std::size_t capacity);
  void WriteRect(const TRect& r);
  void WritePoint(TPoint p);
  void WriteCount(std::size_t n);
  // A value that must fit the 16-bit field: stBadData when it does not.
  void WriteI16Checked(int v);

  // --- Objects ---
  // Writes the object's stream id and its data, or the empty-object record
  // for nullptr. A class that is not registered: stPutError.
  void Put(const TStreamable* object);
  // Reads one object. Returns nullptr for the empty-object record (the
  // status stays good) and when anything fails (the status says why): an
  // unregistered id, damaged data, nesting too deep, or an object that is
  // not a T.
  template <class T = TView>
  std::unique_ptr<T> Get() {
    std::unique_ptr<TStreamable> object = GetObject();
    if (!object) return nullptr;
    T* typed = dynamic_cast<T*>(object.get());
    if (!Check(typed != nullptr)) return nullptr;
    object.release();
    return std::unique_ptr<T>(typed);
  }

  // --- Links between neighbours ---
  // Writes the index of `to` among the subviews of from's owner while that
  // owner is being stored (StoringGroup); kNoIndex when `to` is null, has
  // another owner, or from is stored on its own.
  void WriteLink(const TView& from, const TView* to);
  // Reads a link written by WriteLink. The slot is null at first; it is
  // set when the group being loaded has read all its subviews (see
  // LoadingGroup). An index beyond them, or a view that is not a T, is damage.
  template <class T>
  void ReadLink(T*& slot) {
    slot = nullptr;
    const std::uint16_t index = ReadU16();
    if (index == kNoIndex || !ok()) return;
    if (!Check(!scopes_.empty())) return;
    scopes_.back().push_back({index, [&slot](TView* v) {
                                T* typed = dynamic_cast<T*>(v);
                                slot = typed;
                                return typed != nullptr;
                              }});
  }
  // The index of one of the group's own subviews (kNoIndex for null), and
  // reading it back once the group has loaded them.
  void WriteSubview(const TGroup& group, const TView* view);
  template <class T>
  T* ReadSubview(const TGroup& group) {
    TView* v = SubviewAt(group, ReadU16());
    if (v == nullptr) return nullptr;
    T* typed = dynamic_cast<T*>(v);
    Check(typed != nullptr);
    return typed;
  }

  // Marks the group whose subviews are being stored, for WriteLink.
  class StoringGroup {
   public:
    StoringGroup(TStream& s, const TGroup& group);
    ~StoringGroup();
    StoringGroup(const StoringGroup&) = delete;
    StoringGroup& operator=(const StoringGroup&) = delete;

   private:
    TStream& s_;
  };

  // Collects the links the subviews of one group read while it loads them.
  class LoadingGroup {
   public:
    explicit LoadingGroup(TStream& s);
    ~LoadingGroup();  // drops the links not resolved (the load failed)
    LoadingGroup(const LoadingGroup&) = delete;
    LoadingGroup& operator=(const LoadingGroup&) = delete;
    // Points every waiting link at the subview it names; only while the
    // status is good, since a failed load may have freed their views.
    void Resolve(const std::vector<std::unique_ptr<TView>>& subviews);

   private:
    TStream& s_;
  };

 protected:
  // Copies up to size bytes of input; returns how many it copied.
  virtual std::size_t ReadRaw(void* data, std::size_t size) = 0;
  // Writes all of the bytes; false when it cannot.
  virtual bool WriteRaw(const void* data, std::size_t size) = 0;
  virtual std::uint64_t RemainingRaw() const = 0;

 private:
  struct PendingLink {
    std::uint16_t index;
    std::function<bool(TView*)> set;
  };

  std::unique_ptr<TStreamable> GetObject();
  TView* SubviewAt(const TGroup& group, std::uint16_t index);

  int status_ = stOk;
  int errorInfo_ = 0;
  std::uint64_t offset_ = 0;
  int depth_ = 0;
  std::vector<std::vector<PendingLink>> scopes_;
  std::vector<const TGroup*> storing_;
};

// A stream over bytes in memory: writes go at the position (growing the
// buffer), reads come from it.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // Moves the position (kept within the buffer).
  void Seek(std::size_t position);

 protected:
  std::size_t ReadRaw(void* data, std::size_t size) override;
  bool WriteRaw(const void* data, std::size_t size) override;
  std::uint64_t RemainingRaw() const override { return bytes_.size() - pos_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// A buffered stream over a file: read-only on an existing regular file, or
// created (an existing file is truncated) for writing. A failure to open
// sets stInitError (from the constructor, so a derived stream's Error does
// not see it: check the status).
class TBufStream : public TStream {
 public:
  enum class Mode { kRead, kCreate };

  TBufStream(const std::string& path, Mode mode, std::size_t buffer_size = 1024);
  // Closes the file; call Close first to learn whether that succeeded.
  ~TBufStream() override;

  // Writes out what is buffered.
  void Flush();
  // Flushes and closes the file; a failure makes the status bad.
  void Close();

 protected:
  std::size_t ReadRaw(void* data, std::size_t size) override;
  bool WriteRaw(const void* data, std::size_t size) override;
  std::uint64_t RemainingRaw() const override;

 private:
  bool WriteOut(const std::uint8_t* data, std::size_t size);

  int fd_ = -1;
  Mode mode_;
  std::vector<std::uint8_t> buffer_;
  std::size_t begin_ = 0;  // reading: the unread part of the buffer
  std::size_t end_ = 0;    // reading: its end; writing: bytes waiting
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;  // reading: bytes handed out so far
};

// --- The registry ---

using TStreamableFactory = std::unique_ptr<TStreamable> (*)(TStream&);

// Registers a class under a stream id. Registering the same class under the
// same id again does nothing; an id or a class already taken otherwise, or
// id 0, throws std::logic_error (a programming error).
void RegisterStreamable(std::uint16_t id, const std::type_info& type, TStreamableFactory build);
// The stream id of the object's own class; 0 when it is not registered.
std::uint16_t StreamIdOf(const TStreamable& object);

// Registers T, built by its TStreamableInit constructor and its Load.
template <class T>
void RegisterType(std::uint16_t id) {
  RegisterStreamable(id, typeid(T), [](TStream& s) -> std::unique_ptr<TStreamable> {
    auto object = std::make_unique<T>(streamableInit);
    object->Load(s);
    return object;
  });
}

}  // namespace tui
