#pragma once
// A recording Android bridge for tests: every call is written to a journal, any call can be made
// to fail, and handles are checked to come back innermost first.
//
// Journal lines: "class android.content.Intent =#1", "new android.content.Intent =#2",
// "static #2.ACTION_SEND", "call #2.setAction(\"android.intent.action.SEND\")",
// "static-call #7.getActivity(#4, 0, #6, 134217728) =#8", "host =#3", "activity #3 =#4",
// "release #8". Arguments: strings quoted, ints bare, longs with an L, handles as #n.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace testing_support {

class FakeAndroidBridge : public engine::AndroidBridge {
 public:
  /// Fail the n-th call that can fail (1-based; releases do not count); 0: none.
  int failAtCall = 0;
  /// Fail every call naming this method, field or class; empty: none.
  std::string failOnName;
  /// What System.currentTimeMillis returns.
  std::int64_t nowMillis = 1'700'000'000'000;
  /// What Process.myPid returns.
  std::int32_t pid = 4242;

  std::vector<std::string> journal;
  /// Releases that were not of the newest live handle, and releases of unknown handles.
  std::vector<std::string> releaseFaults;

  /// Handles handed out and not yet released, oldest first.
  const std::vector<std::uint64_t>& Live() const { return live_; }
  /// The journal lines that begin with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : journal)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }

  engine::JavaRef OpenClass(std::string_view className) override {
    Enter(className);
    return Hand("class " + std::string(className));
  }
  engine::JavaRef NewObject(std::string_view className) override {
    Enter(className);
    return Hand("new " + std::string(className));
  }
  std::string StaticString(engine::JavaRef owner, std::string_view field) override {
    Enter(field);
    Check(owner);
    journal.push_back("static " + Name(owner) + "." + std::string(field));
    return "value:" + std::string(field);
  }
  engine::JavaRef StaticObject(engine::JavaRef owner, std::string_view field) override {
    Enter(field);
    Check(owner);
    return Hand("static " + Name(owner) + "." + std::string(field));
  }
  engine::JavaValue Call(engine::JavaRef object, std::string_view method,
                         const std::vector<engine::JavaArg>& args,
                         engine::JavaReturn result) override {
    return Invoke("call ", object, method, args, result);
  }
  engine::JavaValue CallStatic(engine::JavaRef owner, std::string_view method,
                               const std::vector<engine::JavaArg>& args,
                               engine::JavaReturn result) override {
    return Invoke("static-call ", owner, method, args, result);
  }
  std::string Text(engine::JavaRef text) override {
    Enter("text");
    Check(text);
    journal.push_back("text " + Name(text));
    return "text" + Name(text);
  }
  void Release(engine::JavaRef ref) noexcept override {
    auto id = static_cast<std::uint64_t>(ref);
    if (ref == engine::JavaRef::kNone) return;
    journal.push_back("release #" + std::to_string(id));
    auto it = std::find(live_.begin(), live_.end(), id);
    if (it == live_.end()) {
      releaseFaults.push_back("unknown #" + std::to_string(id));
      return;
    }
    if (id != live_.back()) releaseFaults.push_back("#" + std::to_string(id) + " before #" +
                                                    std::to_string(live_.back()));
    live_.erase(it);
  }
  engine::JavaRef OpenActivityHost() override {
    Enter("host");
    return Hand("host");
  }
  engine::JavaRef CurrentActivity(engine::JavaRef host) override {
    Enter("activity");
    Check(host);
    return Hand("activity " + Name(host));
  }

 private:
  void Enter(std::string_view name) {
    ++calls_;
    if ((failAtCall > 0 && calls_ == failAtCall) || (!failOnName.empty() && name == failOnName)) {
      journal.push_back("fail " + std::string(name));
      throw engine::JavaError("injected failure at " + std::string(name));
    }
  }
  void Check(engine::JavaRef ref) {
    auto id = static_cast<std::uint64_t>(ref);
    if (std::find(live_.begin(), live_.end(), id) == live_.end())
      throw engine::JavaError("bad handle #" + std::to_string(id));
  }
  static std::string Name(engine::JavaRef ref) {
    return "#" + std::to_string(static_cast<std::uint64_t>(ref));
  }
  engine::JavaRef Hand(const std::string& what) {
    std::uint64_t id = ++lastId_;
    live_.push_back(id);
    journal.push_back(what + " =#" + std::to_string(id));
    return static_cast<engine::JavaRef>(id);
  }
  engine::JavaValue Invoke(const char* kind, engine::JavaRef target, std::string_view method,
                           const std::vector<engine::JavaArg>& args, engine::JavaReturn result) {
    Enter(method);
    Check(target);
    std::string line = kind + Name(target) + "." + std::string(method) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
      const auto& a = args[i];
      if (i) line += ", ";
      switch (a.kind) {
        case engine::JavaArg::Kind::kString: line += "\"" + a.text + "\""; break;
        case engine::JavaArg::Kind::kInt: line += std::to_string(a.number); break;
        case engine::JavaArg::Kind::kLong: line += std::to_string(a.number) + "L"; break;
        case engine::JavaArg::Kind::kObject:
          Check(a.object);
          line += Name(a.object);
          break;
      }
    }
    line += ")";
    engine::JavaValue value;
    value.kind = result;
    switch (result) {
      case engine::JavaReturn::kVoid: journal.push_back(line); break;
      case engine::JavaReturn::kObject: value.object = Hand(line); break;
      case engine::JavaReturn::kLong:
        value.number = method == "currentTimeMillis" ? nowMillis : 0;
        journal.push_back(line + " =" + std::to_string(value.number));
        break;
      case engine::JavaReturn::kInt:
        value.number = method == "myPid" ? pid : 0;
        journal.push_back(line + " =" + std::to_string(value.number));
        break;
    }
    return value;
  }

  int calls_ = 0;
  std::uint64_t lastId_ = 0;
  std::vector<std::uint64_t> live_;
};

}  // namespace testing_support
