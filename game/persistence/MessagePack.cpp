/*
 * Turns the seven dictionaries of BinaryData into MessagePack bytes and back. Encoding goes
 * through Writer, which appends to the result string; decoding hands the payload to nlohmann's
 * event parser, which calls RecordSax token by token, and the handler fills the caller's record as
 * it goes. The positions in kMembers, the member numbers tested in RecordSax and the calls in
 * Encode must stay in step. The first failure is kept as the error text, and returning false from
 * a handler ends the parse.
 */
#include "persistence/MessagePack.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The seven members, in record order; index = position on disk.
constexpr std::array<std::string_view, 7> kMembers = {
    "_stringVal", "_intVal", "_boolVal", "_floatVal", "_longVal", "_doubleVal", "_jsonStringVal"};

// --- MessagePack writer (big-endian, the compact forms) -------------------------------------

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  // The count shares the first byte when it fits in four bits: the seven members give 0x87, an
  // empty dictionary 0x80.
  void MapHeader(size_t n) {
    if (n <= 15) {
      Byte(0x80 | n);
    } else if (n <= 0xffff) {
      Byte(0xde);
      Be(static_cast<uint16_t>(n));
    } else {
      Byte(0xdf);
      Be(static_cast<uint32_t>(n));
    }
  }
  // The length counts bytes, not characters: "_intVal" is 0xa7 and then its 7 bytes.
  void Str(std::string_view s) {
    size_t n = s.size();
    if (n <= 31) {
      Byte(0xa0 | n);
    } else if (n <= 0xff) {
      Byte(0xd9);
      Byte(n);
    } else if (n <= 0xffff) {
      Byte(0xda);
      Be(static_cast<uint16_t>(n));
    } else {
      Byte(0xdb);
      Be(static_cast<uint32_t>(n));
    }
    out_.append(s);
  }
  void Value(const std::string& s) { Str(s); }
  void Value(bool b) { Byte(b ? 0xc3 : 0xc2); }
  // Widened first, so a number has the same bytes in _intVal and _longVal; the reader tells them
  // apart by member alone.
  void Value(int32_t v) { Value(static_cast<int64_t>(v)); }
  // The first range that fits wins, so the 0xd0 form is left with -128 to -33. 200 is too large
  // for a signed byte and becomes d1 00 c8; -1 is the single byte ff.
  void Value(int64_t v) {
    if (v >= 0 && v <= 127) {
      Byte(static_cast<size_t>(v));
    } else if (v >= -32 && v < 0) {
      Byte(static_cast<uint8_t>(static_cast<int8_t>(v)));
    } else if (v >= INT8_MIN && v <= INT8_MAX) {
      Byte(0xd0);
      Byte(static_cast<uint8_t>(static_cast<int8_t>(v)));
    } else if (v >= INT16_MIN && v <= INT16_MAX) {
      Byte(0xd1);
      Be(static_cast<uint16_t>(static_cast<int16_t>(v)));
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
      Byte(0xd2);
      Be(static_cast<uint32_t>(static_cast<int32_t>(v)));
    } else {
      Byte(0xd3);
      Be(static_cast<uint64_t>(v));
    }
  }
  // The bit pattern is written as it is, so -0 and NaN keep theirs: 1.0f gives ca 3f 80 00 00.
  void Value(float f) {
    Byte(0xca);
    Be(std::bit_cast<uint32_t>(f));
  }
  void Value(double d) {
    Byte(0xcb);
    Be(std::bit_cast<uint64_t>(d));
  }

  // The header promises dict.size() pairs, so the loop must write exactly one key and one value
  // for each entry. The type T picks the Value overload.
  template <class T>
  void Dictionary(std::string_view name, const BinaryData::Dictionary<T>& dict) {
    Str(name);
    MapHeader(dict.size());
    for (const auto& [key, value] : dict) {
      Str(key);
      Value(value);
    }
  }

 private:
  void Byte(size_t b) { out_.push_back(static_cast<char>(static_cast<uint8_t>(b))); }
  template <class U>
  void Be(U v) {
    // The shift must be signed, as the loop ends when it drops to -8. For the 16-bit 0x00c8 it
    // writes 00, then c8.
    for (int shift = (sizeof(U) - 1) * 8; shift >= 0; shift -= 8) Byte(static_cast<uint8_t>(v >> shift));
  }
  std::string& out_;
};

// --- MessagePack reader: nlohmann's parser feeding this handler ------------------------------
// The handler accepts exactly one shape, a map of (at most) the seven members, each a map of
// text keys to scalars of the member's type; anything else stops the parse, so nesting can
// never run deep.

class RecordSax {
 public:
  using json = nlohmann::json;
  explicit RecordSax(BinaryData& out) : out_(out) {}

  bool null() { return Fail("null value"); }
  bool boolean(bool v) {
    if (member_ != 2) return Fail("boolean in a dictionary of another type");
    return Put(out_._boolVal, v);
  }
  bool number_integer(json::number_integer_t v) { return Integer(v); }
  // The parser reports 0 to 127 and the unsigned forms here. The limit is tested before the cast,
  // which would turn larger values negative.
  bool number_unsigned(json::number_unsigned_t v) {
    if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return Fail("integer out of range");
    return Integer(static_cast<int64_t>(v));
  }
  // A float 32 arrives widened to double, so narrowing it must give the same number back: 0.5
  // passes, the double 0.1 does not. NaN skips the test because it never equals itself.
  bool number_float(json::number_float_t v, const json::string_t&) {
    if (member_ == 3) {
      // Only float32 values are ever written here; a wider one is a foreign record.
      if (std::isfinite(v) && static_cast<double>(static_cast<float>(v)) != v) return Fail("float out of range");
      return Put(out_._floatVal, static_cast<float>(v));
    }
    if (member_ == 5) return Put(out_._doubleVal, v);
    return Fail("float in a dictionary of another type");
  }
  bool string(json::string_t& v) {
    if (member_ == 0) return Put(out_._stringVal, std::move(v));
    if (member_ == 6) return Put(out_._jsonStringVal, std::move(v));
    return Fail("text in a dictionary of another type");
  }
  bool binary(json::binary_t&) { return Fail("binary value"); }
  bool start_array(size_t) { return Fail("array"); }
  bool end_array() { return Fail("array"); }

  // Depth 0 is outside the record, 1 the outer map, 2 a dictionary. A map is accepted at depth 1
  // only after a member's key, and at depth 2 not at all.
  bool start_object(size_t) {
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    if (depth_ == 1 && member_ >= 0 && !inDictionary_) {
      depth_ = 2;
      inDictionary_ = true;
      return true;
    }
    return Fail("nested map");
  }
  // At depth 1 a key selects the member for the values that follow; at depth 2 it is held until
  // its value arrives as a separate event. A member that never appears is no error, and its
  // dictionary is left untouched.
  bool key(json::string_t& k) {
    if (depth_ == 1) {
      for (size_t i = 0; i < kMembers.size(); ++i) {
        if (k == kMembers[i]) {
          if (seen_[i]) return Fail(fmt::format("member {0} appears twice", k));
          seen_[i] = true;
          member_ = static_cast<int>(i);
          inDictionary_ = false;
          return true;
        }
      }
      return Fail("unknown member");
    }
    pendingKey_ = std::move(k);
    havePendingKey_ = true;
    return true;
  }
  bool end_object() {
    if (depth_ == 2) {
      depth_ = 1;
      member_ = -1;
      return true;
    }
    if (depth_ == 1) {
      depth_ = 0;
      done_ = true;
      return true;
    }
    return Fail("unbalanced map");
  }
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
    if (error_.empty()) error_ = fmt::format("MessagePack error at byte {0}: {1}", position, e.what());
    return false;
  }

  bool done() const { return done_; }
  const std::string& error() const { return error_; }

 private:
  // The range is tested before narrowing: 2147483648 is refused in _intVal but accepted in
  // _longVal.
  bool Integer(int64_t v) {
    if (member_ == 1) {
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return Fail("integer out of 32-bit range");
      return Put(out_._intVal, static_cast<int32_t>(v));
    }
    if (member_ == 4) return Put(out_._longVal, v);
    return Fail("integer in a dictionary of another type");
  }
  template <class T, class V>
  bool Put(BinaryData::Dictionary<T>& dict, V&& v) {
    // Stops a scalar standing where a dictionary belongs, such as "_intVal" followed directly by
    // 5: the member is known, but the depth is still 1.
    if (depth_ != 2 || !havePendingKey_) return Fail("value outside a dictionary");
    havePendingKey_ = false;
    auto [it, inserted] = dict.try_emplace(std::move(pendingKey_), std::forward<V>(v));
    if (!inserted) return Fail("a key appears twice");
    return true;
  }
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

  BinaryData& out_;
  int depth_ = 0;
  // Index into kMembers of the member being read, -1 before the first and after each dictionary
  // closes.
  int member_ = -1;
  bool inDictionary_ = false;
  bool seen_[kMembers.size()] = {};
  std::string pendingKey_;
  bool havePendingKey_ = false;
  bool done_ = false;
  std::string error_;
};

}  // namespace

std::string MessagePack::Encode(const BinaryData& data) {
  std::string out;
  Writer w(out);
  w.MapHeader(kMembers.size());
  w.Dictionary(kMembers[0], data._stringVal);
  w.Dictionary(kMembers[1], data._intVal);
  w.Dictionary(kMembers[2], data._boolVal);
  w.Dictionary(kMembers[3], data._floatVal);
  w.Dictionary(kMembers[4], data._longVal);
  w.Dictionary(kMembers[5], data._doubleVal);
  w.Dictionary(kMembers[6], data._jsonStringVal);
  return out;
}

// Pass an empty record: `out` is not cleared first, and an entry already in it makes the same key
// in the payload count as a duplicate.
bool MessagePack::Decode(std::string_view payload, BinaryData& out, std::string& error) {
  RecordSax sax(out);
  bool parsed = nlohmann::json::sax_parse(payload.begin(), payload.end(), &sax, nlohmann::json::input_format_t::msgpack, true);
  // Both tests count: with trailing bytes the outer map has closed and done() is true, yet the
  // parse fails.
  if (parsed && sax.done()) return true;
  error = sax.error().empty() ? std::string("incomplete record") : sax.error();
  return false;
}
