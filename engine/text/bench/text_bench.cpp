// Text layer costs: laying out typical labels, rasterising them, and the per-frame label lookup
// that unchanged labels cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/TextEngine.h"

namespace {

using engine::text::TextEngine;
using engine::text::TextStyle;

struct Sample {
  const char* name;
  std::string text;
  std::string language;
  int maxWidth;
};

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = {
      {"latin_short", "Level 12", "en", 0},
      {"latin_wrapped", "Tap anywhere to start the next level of the tower", "en", 300},
      {"arabic_digits", "أكملت المستوى 12 بنجاح", "ar", 0},
      {"thai_wrapped", "กดเพื่อเริ่มเล่นใหม่อีกครั้งฉันชอบเล่นเกมนี้มาก", "th", 200},
      {"japanese", "ゲームを始める", "ja", 0},
      {"devanagari", "खेल फिर से शुरू करें", "hi", 0},
  };
  return samples;
}

TextEngine& Engine() {
  static engine::Log log;
  static TextEngine engine = [] {
    log.SetEcho(false);
    return TextEngine(log);
  }();
  return engine;
}

TextStyle StyleOf(const Sample& sample) {
  TextStyle style;
  style.pixelSize = 48;
  style.maxWidth = sample.maxWidth;
  style.language = sample.language;
  return style;
}

void BM_Layout(benchmark::State& state) {
  const Sample& sample = Samples()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(sample.name);
  const TextStyle style = StyleOf(sample);
  Engine().Layout(sample.text, style);  // fonts opened and fallbacks found outside the timing
  for (auto _ : state) benchmark::DoNotOptimize(Engine().Layout(sample.text, style));
}
BENCHMARK(BM_Layout)->DenseRange(0, 5);

void BM_Render(benchmark::State& state) {
  const Sample& sample = Samples()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(sample.name);
  const auto layout = Engine().Layout(sample.text, StyleOf(sample));
  Engine().Render(layout);  // glyph bitmaps cached, as they are after the first frame
  for (auto _ : state) benchmark::DoNotOptimize(Engine().Render(layout));
}
BENCHMARK(BM_Render)->DenseRange(0, 5);

void BM_LabelUnchanged(benchmark::State& state) {
  const Sample& sample = Samples()[0];
  const TextStyle style = StyleOf(sample);
  Engine().GetLabel(sample.text, style);
  for (auto _ : state) benchmark::DoNotOptimize(Engine().GetLabel(sample.text, style));
}
BENCHMARK(BM_LabelUnchanged);

// A score label that changes every frame: the full cost of a new label, lay out plus render.
void BM_LabelChanging(benchmark::State& state) {
  TextStyle style;
  style.pixelSize = 48;
  int score = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Engine().GetLabel("Score " + std::to_string(score++), style));
  }
}
BENCHMARK(BM_LabelChanging);

void BM_EngineStart(benchmark::State& state) {
  for (auto _ : state) {
    engine::Log log;
    log.SetEcho(false);
    TextEngine engine(log);
    benchmark::DoNotOptimize(engine.Layout("Level 12", TextStyle{}));
  }
}
BENCHMARK(BM_EngineStart)->Unit(benchmark::kMillisecond);

}  // namespace
