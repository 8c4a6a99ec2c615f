// Runs every script under tests/scenarios through the real helix-sim executable and checks the
// expectations written into the script as comments:
//
//   #args --scene GameScene --prefs {tmp}/prefs.sqlite   options ({tmp}: a fresh folder)
//   #expect 0 objects.GameTitleText.text "HELIX DROP"     dump 0's value at a path, as JSON
//   #expect-contains 1 log "Sound : 0"                    an array at a path holds the value
//   #expect-count 2                                       number of dumps printed
//   #expect-prefix 0 device.clipboard "https://"           a text at a path starts with the value
//   #expect-exit 2                                        exit status (default 0)
//   #expect-stderr line 3: unknown step                   text that standard error must hold
//
// In the script's own steps {tmp} is that folder too, and {src} the source tree (for the test
// data a step reads); the script is then run from a copy with them filled in.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "automation/Json.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::vector<fs::path> Scripts() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(fs::path(HELIX_SOURCE_DIR) / "tests" / "scenarios"))
    if (e.path().extension() == ".sim") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

class ScenarioTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(ScenarioTest, MeetsItsExpectations) {
  const fs::path script = GetParam();
  fs::path tmp = fs::temp_directory_path() /
                 ("helix-scenario-" + script.stem().string() + "-" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp);

  std::string args;
  int expectedExit = 0;
  int expectedCount = -1;
  std::vector<std::string> stderrNeeds;
  struct Expect {
    std::size_t dump;
    std::string path;
    std::string json;
    int line;
    bool contains = false;  ///< the value is one element of an array at the path
    bool prefix = false;    ///< the value is a text the one at the path starts with
  };
  std::vector<Expect> expects;
  int lineNo = 0;
  for (std::string line : Lines(ReadFile(script))) {
    ++lineNo;
    auto take = [&](const std::string& prefix, std::string& rest) {
      if (line.rfind(prefix, 0) != 0) return false;
      rest = line.substr(prefix.size());
      return true;
    };
    std::string rest;
    if (take("#args ", rest)) {
      for (std::size_t at; (at = rest.find("{tmp}")) != std::string::npos;)
        rest.replace(at, 5, tmp.string());
      args += " " + rest;
    } else if (take("#expect-exit ", rest)) {
      expectedExit = std::stoi(rest);
    } else if (take("#expect-count ", rest)) {
      expectedCount = std::stoi(rest);
    } else if (take("#expect-stderr ", rest)) {
      stderrNeeds.push_back(rest);
    } else if (take("#expect ", rest) || take("#expect-contains ", rest) || take("#expect-prefix ", rest)) {
      std::istringstream in(rest);
      Expect e;
      e.line = lineNo;
      e.contains = line.rfind("#expect-contains ", 0) == 0;
      e.prefix = line.rfind("#expect-prefix ", 0) == 0;
      in >> e.dump >> e.path;
      std::getline(in >> std::ws, e.json);
      expects.push_back(e);
    }
  }

  fs::path played = script;
  std::string text = ReadFile(script);
  if (text.find("{tmp}") != std::string::npos || text.find("{src}") != std::string::npos) {
    for (std::size_t at; (at = text.find("{tmp}")) != std::string::npos;) text.replace(at, 5, tmp.string());
    for (std::size_t at; (at = text.find("{src}")) != std::string::npos;) text.replace(at, 5, HELIX_SOURCE_DIR);
    played = tmp.parent_path() / (tmp.filename().string() + ".sim");
    std::ofstream(played, std::ios::binary) << text;
  }
  fs::path out = tmp / "stdout", err = tmp / "stderr";
  std::string command = ShellQuote(HELIX_SIM_EXE) + " --resources " +
                        ShellQuote(fs::path(HELIX_SOURCE_DIR) / "resources") + args + " " +
                        ShellQuote(played.string()) + " >" + ShellQuote(out.string()) + " 2>" +
                        ShellQuote(err.string()) + " </dev/null";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << command;
  std::string errText = ReadFile(err);
  EXPECT_EQ(WEXITSTATUS(raw), expectedExit) << "stderr:\n" << errText;
  for (const auto& need : stderrNeeds)
    EXPECT_NE(errText.find(need), std::string::npos) << "stderr lacks \"" << need << "\":\n" << errText;

  std::vector<sim::Json> dumps;
  for (const auto& line : Lines(ReadFile(out))) {
    std::string error;
    EXPECT_TRUE(sim::Json::Valid(line, &error)) << "not strict JSON (" << error << "): " << line;
    auto j = sim::Json::Parse(line, &error);
    ASSERT_TRUE(j) << "not JSON (" << error << "): " << line;
    dumps.push_back(std::move(*j));
  }
  if (expectedCount >= 0) {
    EXPECT_EQ(static_cast<int>(dumps.size()), expectedCount);
  }
  for (const Expect& e : expects) {
    SCOPED_TRACE("line " + std::to_string(e.line) + ": dump " + std::to_string(e.dump) + " " + e.path);
    ASSERT_LT(e.dump, dumps.size());
    auto want = sim::Json::Parse(e.json);
    ASSERT_TRUE(want) << "bad expectation " << e.json;
    const sim::Json* got = dumps[e.dump].Find(e.path);
    ASSERT_NE(got, nullptr) << "no such path in " << dumps[e.dump].Dump();
    if (e.prefix) {
      ASSERT_TRUE(got->GetType() == sim::Json::Type::kString && want->GetType() == sim::Json::Type::kString)
          << "got " << got->Dump() << ", want a text starting " << e.json;
      EXPECT_EQ(got->AsString().rfind(want->AsString(), 0), 0u)
          << "got " << got->Dump() << ", want it to start " << e.json;
      continue;
    }
    if (!e.contains) {
      EXPECT_EQ(*got, *want) << "got " << got->Dump() << ", want " << e.json;
      continue;
    }
    bool found = false;
    for (std::size_t i = 0; const sim::Json* item = got->Find(std::to_string(i)); ++i)
      found = found || *item == *want;
    EXPECT_TRUE(found) << "got " << got->Dump() << ", want it to hold " << e.json;
  }
  fs::remove_all(tmp);
  if (played != script) fs::remove(played);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioTest, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<fs::path>& p) {
                           std::string name = p.param.stem().string();
                           std::replace_if(name.begin(), name.end(),
                                           [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return name;
                         });

}  // namespace
