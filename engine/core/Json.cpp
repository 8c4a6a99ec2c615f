/*
 * Builds, searches, compares and writes JSON values, and reads JSON text in two separate ways.
 * Parse runs Parser, a recursive descent that builds the tree through Push and Set; Valid runs
 * Validator, which only checks the grammar and builds nothing. Each reader moves one position
 * through the text and reports its error with the offset where it stopped. Dump goes the other
 * way, with DumpTo appending the whole tree to a single string.
 */
#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Utf8.h"
#include "engine/core/Compat.h"

namespace engine {

// The reference is to the stored element, so a caller can go on filling a nested value in place.
Json& Json::Push(Json value) {
  items_.push_back(std::move(value));
  return items_.back();
}

// Keys stay unique. Setting an existing key replaces its value but keeps its place, so setting a
// to 3 in {"a":1,"b":2} gives {"a":3,"b":2}.
Json& Json::Set(std::string_view key, Json value) {
  for (auto& m : members_)
    if (m.first == key) return m.second = std::move(value);
  members_.emplace_back(std::string(key), std::move(value));
  return members_.back().second;
}

const Json* Json::Get(std::string_view key) const {
  for (const auto& m : members_)
    if (m.first == key) return &m.second;
  return nullptr;
}

// Walks a dotted path, taking each part as an index in an array and as a key elsewhere: "a.1.b" is
// member b of the second element of a. An empty path gives this value itself, and a step that
// leads nowhere gives null. A key that contains a dot cannot be reached this way.
const Json* Json::Find(std::string_view path) const {
  const Json* at = this;
  while (at && !path.empty()) {
    auto dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    if (at->type_ == Type::kArray) {
      std::size_t index = 0;
      auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
      // The whole part must be a number, so "1x" is refused and not read as index 1.
      if (ec != std::errc() || p != part.data() + part.size() || index >= at->items_.size())
        return nullptr;
      at = &at->items_[index];
    } else {
      at = at->Get(part);
    }
  }
  return at;
}

namespace {
void Escape(std::string& out, std::string_view s) {
  out += '"';
  for (std::size_t at = 0; at < s.size(); ++at) {
    char ch = s[at];
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else if (c < 0x80) {
          out += ch;
        } else if (std::size_t n = Utf8Length(s, at); n > 0) {
          out.append(s.substr(at, n));  // UTF-8 passes through as it is
          // The loop's own ++at takes the last step, so a three-byte character moves on by two
          // here.
          at += n - 1;
        } else {
          // A byte that is no part of any character (a folder named in another encoding, a
          // damaged file) cannot stand in JSON text: it is written as the four characters \xHH,
          // as the log and the runner's messages write such bytes.
          char buf[8];
          // The backslash is itself escaped, so byte ff is written as \\xff and reads back as the
          // text \xff.
          std::snprintf(buf, sizeof buf, "\\\\x%02x", c);
          out += buf;
        }
    }
  }
  out += '"';
}
}  // namespace

void Json::DumpTo(std::string& out) const {
  switch (type_) {
    case Type::kNull: out += "null"; break;
    case Type::kBool: out += bool_ ? "true" : "false"; break;
    case Type::kNumber: {
      if (!std::isfinite(number_)) {
        // JSON has no infinity or NaN, so such a number reads back as null.
        out += "null";
      } else if (number_ == std::floor(number_) && std::fabs(number_) < 1e15) {
        // Whole numbers are written without point or exponent, 3.0 as 3. The 1e15 bound keeps the
        // cast well inside long long and within the range where a double holds each whole number
        // exactly.
        out += std::to_string(static_cast<long long>(number_));
      } else {
        // The shortest form of a double takes at most 24 characters, so the buffer has room to
        // spare.
        char buf[32];
        auto [p, ec] = engine::compat::ToChars(buf, buf + sizeof buf, number_);
        out.append(buf, p);
      }
      break;
    }
    case Type::kString: Escape(out, string_); break;
    case Type::kArray: {
      out += '[';
      for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ',';
        items_[i].DumpTo(out);
      }
      out += ']';
      break;
    }
    case Type::kObject: {
      out += '{';
      for (std::size_t i = 0; i < members_.size(); ++i) {
        if (i) out += ',';
        Escape(out, members_[i].first);
        out += ':';
        members_[i].second.DumpTo(out);
      }
      out += '}';
      break;
    }
  }
}

std::string Json::Dump() const {
  std::string out;
  DumpTo(out);
  return out;
}

// Members are compared in order, so {"a":1,"b":2} differs from {"b":2,"a":1}. A NaN is unequal
// even to itself, and so is a tree that holds one.
bool Json::operator==(const Json& o) const {
  if (type_ != o.type_) return false;
  switch (type_) {
    case Type::kNull: return true;
    case Type::kBool: return bool_ == o.bool_;
    case Type::kNumber: return number_ == o.number_;
    case Type::kString: return string_ == o.string_;
    case Type::kArray: return items_ == o.items_;
    case Type::kObject: return members_ == o.members_;
  }
  return false;
}

namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  // A non-empty error_ decides failure, whatever value came back. For "1 2" the value 1 is read,
  // Skip moves to the 2, and the error is "trailing characters at offset 2".
  std::optional<Json> Run(std::string* error) {
    std::optional<Json> v = Value();
    Skip();
    if (v && pos_ != s_.size()) Fail("trailing characters");
    if (!error_.empty()) {
      if (error) *error = error_ + " at offset " + std::to_string(pos_);
      return std::nullopt;
    }
    return v;
  }

 private:
  void Skip() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t'))
      ++pos_;
  }
  // The first reason is kept. Enclosing objects and arrays add complaints of their own while the
  // recursion unwinds, and those would hide the real cause.
  void Fail(const char* what) {
    if (error_.empty()) error_ = what;
  }
  // Whitespace is skipped even when the character does not match, so pos_ may move on a false
  // result.
  bool Eat(char c) {
    Skip();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Does not look at what follows the word: in "truex" the x is left for the caller to reject.
  bool Word(std::string_view w) {
    if (s_.substr(pos_, w.size()) == w) {
      pos_ += w.size();
      return true;
    }
    return false;
  }

  // The depth limit bounds the recursion, so deeply nested text gives an error and does not
  // exhaust the stack: 200 nested values pass, the 201st fails.
  std::optional<Json> Value() {
    if (++depth_ > 200) {
      Fail("nesting too deep");
      return std::nullopt;
    }
    Skip();
    std::optional<Json> out;
    if (pos_ >= s_.size()) {
      Fail("unexpected end");
    } else if (s_[pos_] == '{') {
      ++pos_;
      Json obj = Json::Object();
      // An empty object is accepted only here. After a comma the loop wants another key, so
      // {"a":1,} fails.
      if (!Eat('}')) {
        do {
          Skip();
          auto key = String();
          if (!key || !Eat(':')) {
            // Shows only when the colon is missing; for a bad key, String has already recorded its
            // reason.
            Fail("expected a key and ':'");
            break;
          }
          auto v = Value();
          // Leaving the loop is enough, since the recorded error makes the end of this function
          // return nullopt.
          if (!v) break;
          // With a repeated key the last value wins, in the place of the first.
          obj.Set(*key, std::move(*v));
        } while (Eat(','));
        if (!Eat('}')) Fail("expected '}'");
      }
      out = std::move(obj);
    } else if (s_[pos_] == '[') {
      ++pos_;
      Json arr = Json::Array();
      if (!Eat(']')) {
        do {
          auto v = Value();
          if (!v) break;
          arr.Push(std::move(*v));
        } while (Eat(','));
        if (!Eat(']')) Fail("expected ']'");
      }
      out = std::move(arr);
    } else if (s_[pos_] == '"') {
      if (auto str = String()) out = Json(std::move(*str));
    } else if (Word("true")) {
      out = Json(true);
    } else if (Word("false")) {
      out = Json(false);
    } else if (Word("null")) {
      out = Json();
    } else {
      double d = 0;
      // Reads straight from the view, which need not end in a null, and whatever the C locale. A
      // number too large for a double, such as 1e999, is refused too.
      auto [p, ec] = engine::compat::FromChars(s_.data() + pos_, s_.data() + s_.size(), d);
      if (ec != std::errc()) {
        Fail("unexpected character");
      } else {
        pos_ = static_cast<std::size_t>(p - s_.data());
        out = Json(d);
      }
    }
    --depth_;
    if (!error_.empty()) return std::nullopt;
    return out;
  }

  // Expects pos_ at the opening quote and leaves it just past the closing one; the result has its
  // escapes resolved.
  std::optional<std::string> String() {
    if (pos_ >= s_.size() || s_[pos_] != '"') {
      Fail("expected a string");
      return std::nullopt;
    }
    ++pos_;
    std::string out;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      char c = s_[pos_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      // A text ending in a lone backslash leaves the loop and is reported as unterminated below.
      if (pos_ >= s_.size()) break;
      char e = s_[pos_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned code = 0;
          auto [p, ec] = std::from_chars(s_.data() + pos_, s_.data() + std::min(s_.size(), pos_ + 4), code, 16);
          if (ec != std::errc() || p != s_.data() + pos_ + 4) {
            Fail("bad \\u escape");
            return std::nullopt;
          }
          pos_ += 4;
          AppendUtf8(out, code);
          break;
        }
        // An escaped quote, backslash or slash stands for itself.
        default: out += e;
      }
    }
    if (pos_ >= s_.size()) {
      Fail("unterminated string");
      return std::nullopt;
    }
    ++pos_;
    return out;
  }

  // The code comes from four hex digits, so it is at most 0xFFFF and three bytes hold it. 0xE9
  // gives C3 A9, and 0x20AC gives E2 82 AC.
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  std::string error_;
};

}  // namespace

namespace {

// A checker that follows RFC 8259's grammar to the letter, for tests and fuzzers to hold every
// dump to it.
class Validator {
 public:
  explicit Validator(std::string_view text) : s_(text) {}

  bool Run(std::string* error) {
    Space();
    bool ok = Value(0);
    Space();
    if (ok && at_ != s_.size()) ok = Fail("text after the value");
    if (!ok && error) *error = why_ + " at offset " + std::to_string(at_);
    return ok;
  }

 private:
  // Returns false so that a check can fail and return in one statement. Here the last reason wins:
  // bad hex digits in the second half of a surrogate pair are reported as a lone high surrogate.
  bool Fail(const char* why) {
    why_ = why;
    return false;
  }
  bool More() const { return at_ < s_.size(); }
  // Has no bounds check, so More() must be tested first.
  char Peek() const { return s_[at_]; }
  void Space() {
    while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++at_;
  }
  bool Literal(std::string_view word) {
    if (s_.substr(at_, word.size()) != word) return Fail("unknown word");
    at_ += word.size();
    return true;
  }
  bool Digits() {
    std::size_t start = at_;
    while (More() && Peek() >= '0' && Peek() <= '9') ++at_;
    return at_ > start;
  }
  // A leading zero must stand alone: in "01" the 0 is the number and the 1 is left over, which Run
  // rejects as text after the value.
  bool Number() {
    if (More() && Peek() == '-') ++at_;
    if (More() && Peek() == '0') {
      ++at_;
    } else if (!More() || Peek() < '1' || Peek() > '9' || !Digits()) {
      return Fail("malformed number");
    }
    // The comma operator steps over the point before digits are looked for, so "1." is a malformed
    // fraction.
    if (More() && Peek() == '.' && (++at_, !Digits())) return Fail("malformed fraction");
    if (More() && (Peek() == 'e' || Peek() == 'E')) {
      ++at_;
      if (More() && (Peek() == '+' || Peek() == '-')) ++at_;
      if (!Digits()) return Fail("malformed exponent");
    }
    return true;
  }
  // The value 16 marks a character that is no hex digit. The digits 00e9 add up to 233.
  bool Hex4(unsigned& code) {
    if (at_ + 4 > s_.size()) return Fail("short \\u escape");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[at_++];
      unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                       : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                       : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                              : 16u;
      if (digit == 16) return Fail("malformed \\u escape");
      code = code * 16 + digit;
    }
    return true;
  }
  // Callers have already seen the opening quote, so it is skipped unchecked.
  bool String() {
    ++at_;  // the opening quote
    while (More() && Peek() != '"') {
      // Unsigned, so that bytes from 0x80 up do not compare as negative and pass for control
      // characters.
      auto c = static_cast<unsigned char>(Peek());
      if (c < 0x20) return Fail("a control character inside a string");
      if (c >= 0x80) {
        std::size_t n = Utf8Length(s_, at_);
        if (n == 0) return Fail("ill-formed UTF-8");
        at_ += n;
        continue;
      }
      ++at_;
      if (c != '\\') continue;
      if (!More()) break;
      char e = s_[at_++];
      if (e == 'u') {
        unsigned code = 0;
        if (!Hex4(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return Fail("a lone low surrogate");
        if (code >= 0xD800 && code <= 0xDBFF) {
          unsigned low = 0;
          if (s_.substr(at_, 2) != "\\u" || (at_ += 2, !Hex4(low)) || low < 0xDC00 || low > 0xDFFF)
            return Fail("a lone high surrogate");
        }
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
        return Fail("an unknown escape");
      }
    }
    if (!More()) return Fail("unterminated string");
    ++at_;
    return true;
  }
  // The depth is passed as an argument, so unlike the parser's counter it needs no undoing on
  // return.
  bool Value(int depth) {
    if (depth > 512) return Fail("nesting too deep");
    if (!More()) return Fail("unexpected end");
    char c = Peek();
    if (c == '"') return String();
    if (c == '{' || c == '[') {
      // One loop serves both containers; only objects go through the key and colon part.
      char close = c == '{' ? '}' : ']';
      ++at_;
      Space();
      // An empty container is accepted only before the loop, so in [1,] the bracket after the
      // comma is refused as a value.
      if (More() && Peek() == close) {
        ++at_;
        return true;
      }
      for (;;) {
        Space();
        if (c == '{') {
          if (!More() || Peek() != '"') return Fail("expected a key");
          if (!String()) return false;
          Space();
          if (!More() || Peek() != ':') return Fail("expected ':'");
          ++at_;
          Space();
        }
        if (!Value(depth + 1)) return false;
        Space();
        if (More() && Peek() == ',') {
          ++at_;
          continue;
        }
        if (More() && Peek() == close) {
          ++at_;
          return true;
        }
        return Fail(c == '{' ? "expected ',' or '}'" : "expected ',' or ']'");
      }
    }
    if (c == 't') return Literal("true");
    if (c == 'f') return Literal("false");
    if (c == 'n') return Literal("null");
    if (c == '-' || (c >= '0' && c <= '9')) return Number();
    return Fail("unexpected character");
  }

  std::string_view s_;
  std::size_t at_ = 0;
  std::string why_;
};

}  // namespace

bool Json::Valid(std::string_view text, std::string* error) {
  return Validator(text).Run(error);
}

// The parser's view of the text lasts only for this call. The result keeps its own copies of
// strings, so the text may go away afterwards.
std::optional<Json> Json::Parse(std::string_view text, std::string* error) {
  return Parser(text).Run(error);
}

}  // namespace engine
