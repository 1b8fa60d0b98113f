// Object streams: the byte layout of values, the status that turns bad and
// stays bad, file streams, and the registry of stream types.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "core/real.h"
#include "tests/platform/tui/tui_test_support.h"

namespace tui {
namespace {

using Bytes = std::vector<std::uint8_t>;
using sumvelta::Real;

Bytes Written(const std::function<void(TStream&)>& write) {
  TMemoryStream s;
  write(s);
  EXPECT_TRUE(s.ok()) << s.status();
  return s.bytes();
}

TEST(Stream, ValuesAreLittleEndian) {
  EXPECT_EQ(Written([](TStream& s) {
              s.WriteU8(0xAB);
              s.WriteU16(0x1234);
              s.WriteU32(0x89ABCDEF);
              s.WriteI16(-2);
              s.WriteI32(-3);
            }),
            (Bytes{0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF}));
  TMemoryStream s(
      Bytes{0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(s.ReadU8(), 0xAB);
  EXPECT_EQ(s.ReadU16(), 0x1234);
  EXPECT_EQ(s.ReadU32(), 0x89ABCDEFu);
  EXPECT_EQ(s.ReadI16(), -2);
  EXPECT_EQ(s.ReadI32(), -3);
  EXPECT_TRUE(s.ok());
  EXPECT_EQ(s.Remaining(), 0u);
}

TEST(Stream, RealsInTheSixByteLayout) {
  const struct {
    long double value;
    Bytes bytes;
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0}},
      {1, {0x81, 0, 0, 0, 0, 0}},
      {-1, {0x81, 0, 0, 0, 0, 0x80}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {10, {0x84, 0, 0, 0, 0, 0x20}},
      {-6, {0x83, 0, 0, 0, 0, 0xC0}},
      // 1 + 2^-39: the lowest stored significand bit.
      {1 + std::ldexp(1.0L, -39), {0x81, 0x01, 0, 0, 0, 0}},
      // The smallest real, and the largest (every significand bit set).
      {std::ldexp(1.0L, -128), {0x01, 0, 0, 0, 0, 0}},
      {std::ldexp(2.0L - std::ldexp(1.0L, -39), 126), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    const Real r(c.value);
    EXPECT_EQ(Written([&](TStream& s) { s.WriteReal(r.value()); }), c.bytes)
        << static_cast<double>(c.value);
    TMemoryStream in(c.bytes);
    EXPECT_EQ(in.ReadReal(), r.value()) << static_cast<double>(c.value);
  }
  // Exponent 0 is zero whatever the other bytes say.
  TMemoryStream zero(Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(zero.ReadReal(), 0.0);

  // Every real comes back exactly.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> fraction(-2, 2);
  std::uniform_int_distribution<int> exponent(-126, 125);
  TMemoryStream s;
  std::vector<Real> values;
  for (int i = 0; i < 500; ++i) {
    values.emplace_back(std::ldexp(static_cast<long double>(fraction(random)), exponent(random)));
    s.WriteReal(values.back().value());
  }
  s.Seek(0);
  for (const Real& v : values) ASSERT_EQ(s.ReadReal(), v.value());

  // A double that no 6-byte real holds is refused, not cut.
  for (double d : {0.1, 1e300, 1e-300}) {
    TMemoryStream bad;
    bad.WriteReal(d);
    EXPECT_EQ(bad.status(), stBadData) << d;
  }
}

TEST(Stream, StringsInTheirThreeForms) {
  EXPECT_EQ(Written([](TStream& s) { s.WriteString("ab"); }), (Bytes{2, 'a', 'b'}));
  EXPECT_EQ(Written([](TStream& s) { s.WriteLongString("ab"); }), (Bytes{2, 0, 0, 0, 'a', 'b'}));
  EXPECT_EQ(Written([](TStream& s) { s.WriteFixedString("ab", 4); }), (Bytes{2, 'a', 'b', 0, 0}));

  const std::string long_text(300, 'x');
  TMemoryStream s;
  s.WriteLongString(long_text);
  s.WriteFixedString("ab", 4);
  s.WriteString("");
  s.Seek(0);
  EXPECT_EQ(s.ReadLongString(), long_text);
  EXPECT_EQ(s.ReadFixedString(4), "ab");
  EXPECT_EQ(s.ReadString(), "");
  EXPECT_TRUE(s.ok());

  // The short form cannot hold 256 characters: nothing is written.
  TMemoryStream too_long;
  too_long.WriteString(std::string(256, 'x'));
  EXPECT_EQ(too_long.status(), stBadData);
  EXPECT_TRUE(too_long.bytes().empty());
}

// What a damaged input does to a stream: the first error is kept, nothing is
// read past the end, and every later read gives zero or empty.
TEST(Stream, TheFirstErrorStaysAndLaterReadsAreEmpty) {
  const struct {
    const char* what;
    Bytes input;
    std::function<void(TStream&)> read;
    int status;
  } cases[] = {
      {"a short read", {1, 2, 3}, [](TStream& s) { s.ReadU32(); }, stReadError},
      {"a short string", {5, 'a', 'b'}, [](TStream& s) { s.ReadString(); }, stReadError},
      {"a long string longer than what is left",
       {0xE8, 0x03, 0, 0, 'a'},
       [](TStream& s) { s.ReadLongString(); },
       stReadError},
      {"a long string beyond its bound",
       {0xF0, 0xFF, 0xFF, 0xFF, 'a'},
       [](TStream& s) { s.ReadLongString(); },
       stBadData},
      {"a fixed string whose length exceeds its field",
       {5, 'a', 'b', 'c', 'd'},
       [](TStream& s) { s.ReadFixedString(4); },
       stBadData},
      {"a count beyond its bound", {10, 0, 0, 0}, [](TStream& s) { s.ReadCount(4, 0); }, stBadData},
      {"a count of more elements than are left",
       {3, 0, 1, 2, 3, 4, 5},
       [](TStream& s) { s.ReadCount(10, 4); },
       stReadError},
      {"a rect with a negative width",
       {5, 0, 0, 0, 4, 0, 9, 0},
       [](TStream& s) { s.ReadRect(); },
       stBadData},
      {"a coordinate far off any screen",
       {0x30, 0x75, 0, 0},
       [](TStream& s) { s.ReadPoint(); },
       stBadData},
  };
  for (const auto& c : cases) {
    // Bytes after the damage must not be read.
    Bytes input = c.input;
    input.insert(input.end(), {0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    if (c.status == stReadError) input = c.input;  // there the damage is the end
    TMemoryStream s(input);
    c.read(s);
    EXPECT_EQ(s.status(), c.status) << c.what;
    EXPECT_EQ(s.ReadU16(), 0) << c.what;
    EXPECT_EQ(s.ReadString(), "") << c.what;
    EXPECT_EQ(s.ReadLongString(), "") << c.what;
    EXPECT_EQ(s.ReadReal(), 0.0) << c.what;
    EXPECT_EQ(s.Remaining(), 0u) << c.what;
    EXPECT_EQ(s.status(), c.status) << c.what;
  }
  // Writes after an error are dropped.
  TMemoryStream s;
  s.WriteString(std::string(256, 'x'));
  s.WriteU32(7);
  EXPECT_TRUE(s.bytes().empty());
}

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sumvelta-stream-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string operator/(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

TEST(BufStream, WritesAndReadsAFileThroughASmallBuffer) {
  TempDir dir;
  const std::string path = dir / "out.dsk";
  const std::string text(100, 'z');
  {
    TBufStream out(path, TBufStream::Mode::kCreate, 16);
    for (int i = 0; i < 50; ++i) out.WriteU32(static_cast<std::uint32_t>(i * 1000));
    out.WriteLongString(text);
    out.Close();
    EXPECT_TRUE(out.ok());
  }
  EXPECT_EQ(std::filesystem::file_size(path), 50 * 4 + 4 + text.size());
  TBufStream in(path, TBufStream::Mode::kRead, 16);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(in.ReadU32(), static_cast<std::uint32_t>(i * 1000));
  EXPECT_EQ(in.Remaining(), 4 + text.size());
  EXPECT_EQ(in.ReadLongString(), text);
  EXPECT_TRUE(in.ok());
  in.ReadU8();
  EXPECT_EQ(in.status(), stReadError);
}

TEST(BufStream, FailuresToOpenReadAndWrite) {
  TempDir dir;
  TBufStream missing(dir / "missing", TBufStream::Mode::kRead);
  EXPECT_EQ(missing.status(), stInitError);
  EXPECT_EQ(missing.ReadU16(), 0);
  // Only regular files are read.
  TBufStream directory(dir / ".", TBufStream::Mode::kRead);
  EXPECT_EQ(directory.status(), stInitError);
  TBufStream nowhere(dir / "no/such/dir", TBufStream::Mode::kCreate);
  EXPECT_EQ(nowhere.status(), stInitError);

  // A full disk shows when the buffer is written out, at the latest on Close.
  if (access("/dev/full", W_OK) == 0) {
    TBufStream full("/dev/full", TBufStream::Mode::kCreate, 1024);
    full.WriteU32(1);
    EXPECT_TRUE(full.ok());
    full.Close();
    EXPECT_EQ(full.status(), stWriteError);
  }
  // A stream opened for reading cannot be written, nor the other way round.
  const std::string path = dir / "f";
  { TBufStream create(path, TBufStream::Mode::kCreate); }
  TBufStream reading(path, TBufStream::Mode::kRead);
  reading.WriteU8(1);
  EXPECT_EQ(reading.status(), stError);
}

// --- The registry and objects ---

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterStreamTypes(); }
};

TEST_F(RegistryTest, TheEmptyObjectRecordAndUnknownIds) {
  TMemoryStream s;
  s.Put(nullptr);
  EXPECT_EQ(s.bytes(), (Bytes{0, 0}));
  s.Seek(0);
  EXPECT_EQ(s.Get(), nullptr);
  EXPECT_TRUE(s.ok());

  TMemoryStream unknown(Bytes{0x39, 0x30, 1, 2, 3});
  EXPECT_EQ(unknown.Get(), nullptr);
  EXPECT_EQ(unknown.status(), stGetError);
  EXPECT_EQ(unknown.errorInfo(), 12345);
}

TEST_F(RegistryTest, OnlyRegisteredClassesAreStored) {
  // A class derived from a registered one is not stored as its base: it
  // would come back as something else.
  class TMyButton : public TButton {
   public:
    using TButton::TButton;
  };
  TMyButton button(TRect(0, 0, 10, 2), "O~K~", cmOK, bfDefault);
  TStatusLine status_line(TRect(0, 0, 80, 1), {});
  for (const TView* v : std::initializer_list<const TView*>{&button, &status_line}) {
    TMemoryStream s;
    s.Put(v);
    EXPECT_EQ(s.status(), stPutError);
    EXPECT_TRUE(s.bytes().empty());
  }
  EXPECT_EQ(StreamIdOf(TButton(TRect(0, 0, 10, 2), "O~K~", cmOK, bfDefault)), idButton);
  EXPECT_EQ(StreamIdOf(button), kNullStreamId);
}

TEST_F(RegistryTest, RegisteringIsIdempotentAndIdsAreNeverShared) {
  RegisterStreamTypes();
  EXPECT_NO_THROW(RegisterType<TButton>(idButton));
  EXPECT_THROW(RegisterType<TButton>(999), std::logic_error);
  EXPECT_THROW(RegisterType<TFrame>(idButton), std::logic_error);
  EXPECT_THROW(RegisterType<TFrame>(kNullStreamId), std::logic_error);
}

// The validators of input lines: the range validator keeps its range.
TEST_F(RegistryTest, ValidatorsRoundTrip) {
  TMemoryStream s;
  TRangeValidator range(-5, 100);
  TFilterValidator filter("abc");
  s.Put(&range);
  s.Put(&filter);
  s.Put(static_cast<const TValidator*>(nullptr));
  s.Seek(0);
  auto r = s.Get<TValidator>();
  auto f = s.Get<TValidator>();
  EXPECT_EQ(s.Get<TValidator>(), nullptr);
  ASSERT_TRUE(s.ok());
  auto* loaded_range = dynamic_cast<TRangeValidator*>(r.get());
  ASSERT_NE(loaded_range, nullptr);
  EXPECT_EQ(loaded_range->min, -5);
  EXPECT_EQ(loaded_range->max, 100);
  EXPECT_TRUE(loaded_range->IsValid("-5"));
  EXPECT_FALSE(loaded_range->IsValid("101"));
  auto* loaded_filter = dynamic_cast<TFilterValidator*>(f.get());
  ASSERT_NE(loaded_filter, nullptr);
  EXPECT_EQ(loaded_filter->validChars, "abc");
  // A range built the wrong way round is still known to be broken.
  TMemoryStream broken;
  TRangeValidator backwards(5, 1);
  broken.Put(&backwards);
  broken.Seek(0);
  EXPECT_EQ(broken.Get<TValidator>()->status, vsSyntax);
  // A validator where a view is expected is damage.
  s.Seek(0);
  EXPECT_EQ(s.Get<TView>(), nullptr);
  EXPECT_EQ(s.status(), stBadData);
}

}  // namespace
}  // namespace tui
