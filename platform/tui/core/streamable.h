#pragma once
// TStreamable: an object that object streams can write and build again
// (views and validators). A class takes part by giving itself a stream id
// (stream_ids.h), Store and Load, a constructor taking TStreamableInit and a
// RegisterType call in RegisterStreamTypes (stream_types.cpp).

namespace tui {

class TStream;

// Marks the constructor a stream builds an object with: it sets up no
// subviews and leaves every stored field for Load to fill.
struct TStreamableInit {
  explicit TStreamableInit() = default;
};
inline constexpr TStreamableInit streamableInit{};

class TStreamable {
 public:
  virtual ~TStreamable() = default;

  // Writes the object's fields, its base classes' first.
  virtual void Store(TStream& s) const = 0;
  // Reads what Store wrote into an object made with the TStreamableInit
  // constructor. Damaged data makes the stream's status bad; the object is
  // then thrown away, so Load need only keep it safe to destroy.
  virtual void Load(TStream& s) = 0;
};

}  // namespace tui
