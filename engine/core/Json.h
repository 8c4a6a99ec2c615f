#pragma once
// A small JSON value: enough to write the game's figures (helix --stats) and the runner's dumps,
// and to read them back in tests.
// Objects keep their keys in insertion order, so dumps read the same way every run.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Json {
 public:
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };

  Json() = default;
  Json(std::nullptr_t) {}                                            // NOLINT
  Json(bool b) : type_(Type::kBool), bool_(b) {}                     // NOLINT
  Json(int n) : type_(Type::kNumber), number_(n) {}                  // NOLINT
  Json(long long n) : type_(Type::kNumber), number_(static_cast<double>(n)) {}  // NOLINT
  Json(double n) : type_(Type::kNumber), number_(n) {}               // NOLINT
  Json(float n) : type_(Type::kNumber), number_(static_cast<double>(n)) {}      // NOLINT
  Json(const char* s) : type_(Type::kString), string_(s) {}          // NOLINT
  Json(std::string s) : type_(Type::kString), string_(std::move(s)) {}  // NOLINT
  Json(std::string_view s) : type_(Type::kString), string_(s) {}     // NOLINT

  static Json Array() { Json j; j.type_ = Type::kArray; return j; }
  static Json Object() { Json j; j.type_ = Type::kObject; return j; }

  Type GetType() const { return type_; }
  bool IsNull() const { return type_ == Type::kNull; }
  bool AsBool() const { return bool_; }
  double AsNumber() const { return number_; }
  const std::string& AsString() const { return string_; }
  const std::vector<Json>& Items() const { return items_; }
  const std::vector<std::pair<std::string, Json>>& Members() const { return members_; }

  /// Appends to an array.
  Json& Push(Json value);
  /// Sets a member of an object (replacing one with the same key).
  Json& Set(std::string_view key, Json value);
  /// The member `key` of an object, or nullptr.
  const Json* Get(std::string_view key) const;
  /// Follows a dotted path ("objects.StopObj.shown"; array items by number), or nullptr.
  const Json* Find(std::string_view path) const;

  /// Compact text on one line.
  std::string Dump() const;
  /// True when `text` is exactly one JSON text as RFC 8259 writes it, in well-formed UTF-8 (no
  /// raw control characters, no escapes but the standard ones, surrogate escapes in pairs);
  /// otherwise false with the reason and its offset in `error`. Parse() is more forgiving.
  static bool Valid(std::string_view text, std::string* error = nullptr);
  /// Parses `text`; on failure returns nullopt and a message in `error`.
  static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);

  bool operator==(const Json& other) const;
  /// Lets test frameworks print values as JSON text.
  friend void PrintTo(const Json& j, std::ostream* os) { *os << j.Dump(); }

 private:
  void DumpTo(std::string& out) const;

  Type type_ = Type::kNull;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<Json> items_;
  std::vector<std::pair<std::string, Json>> members_;
};

}  // namespace engine
