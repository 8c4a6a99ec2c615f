// Line breaks in the languages written without spaces, on the game's own texts, at every width
// from a few characters up: Japanese breaks between phrases and Chinese between words, never
// inside one (ゲー/ム, クリ/ア, やり直/しますか, 重新/启动, 区/块 read as broken), and no paragraph
// ends on a lone character or a lone "。"; in Thai and Hindi no paragraph ends on a lone word when
// a better break exists; and no line ends on the first word of a sentence that could go down with
// the rest of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "SharedEngine.h"

namespace {

using engine::text::TextLayout;
using engine::text::TextStyle;

using text_test::Engine;
using text_test::LineTexts;

TextStyle Style(const std::string& language, int maxWidth = 0) {
  TextStyle style;
  style.pixelSize = 40;
  style.maxWidth = maxWidth;
  style.language = language;
  return style;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : " / ") + line;
  return out;
}

// Characters in a line that are not punctuation (counted as UTF-8 lead bytes of CJK text).
int Characters(const std::string& line) {
  static const std::vector<std::string> kPunctuation = {"。", "、", "！", "？", "，", "：", "；", "!", "?", ".", " "};
  int n = 0;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t length = (static_cast<unsigned char>(line[i]) < 0x80) ? 1 : (static_cast<unsigned char>(line[i]) < 0xE0) ? 2 : (static_cast<unsigned char>(line[i]) < 0xF0) ? 3 : 4;
    const std::string c = line.substr(i, length);
    if (std::find(kPunctuation.begin(), kPunctuation.end(), c) == kPunctuation.end()) ++n;
    i += length;
  }
  return n;
}

struct CjkCase {
  const char* language;
  const char* text;
  std::vector<const char*> words;  // never broken inside
};

TEST(CjkLineBreaks, WordsAndPhrasesStayWholeAndNoLineIsALoneCharacter) {
  const CjkCase cases[] = {
      {"ja", "ゲームをやめてメニューに戻りますか？", {"ゲーム", "メニュー", "戻りますか", "やめて"}},
      {"ja", "このレベルを最初からやり直しますか？", {"レベル", "最初から", "やり直しますか"}},
      {"ja", "レベルクリア！", {"レベル", "クリア"}},
      {"ja", "すき間から下へ落ちましょう。赤いしま模様の足場に触れるとゲームオーバーです。",
       {"落ちましょう", "模様", "足場", "触れると", "ゲームオーバー"}},
      {"ja", "最後のリングに着地するとクリアです。レベルが上がるたびにリングが1つ増えます。",
       {"最後", "リング", "着地すると", "クリア", "上がる", "増えます"}},
      {"ja", "サインインするとリーダーボードを確認できます。", {"サインインすると", "リーダーボード", "確認できます"}},
      {"ja", "この言語でゲームが再起動します。", {"言語", "ゲーム", "再起動します"}},
      {"ja", "左右にドラッグしてタワーを回しましょう。", {"左右", "ドラッグして", "タワー", "回しましょう"}},
      {"zh-CN", "游戏将以此语言重新启动。", {"游戏", "语言", "重新启动"}},
      {"zh-CN", "从缺口中落下。碰到红色条纹区块，游戏就结束。", {"缺口", "落下", "红色", "条纹", "区块", "游戏", "结束"}},
      {"zh-CN", "落到最后一个圆环即可过关。每个新关卡都会多一个圆环。", {"最后", "圆环", "过关", "关卡"}},
      {"zh-CN", "要从头重新开始本关吗？", {"重新开始"}},
      {"zh-CN", "登录后即可查看排行榜。", {"登录", "查看", "排行榜"}},
      {"zh-CN", "点击进入下一关", {"点击", "进入", "下一关"}},
      {"zh-TW", "遊戲將以此語言重新啟動。", {"遊戲", "語言", "重新啟動"}},
      {"zh-TW", "從缺口中落下。碰到紅色條紋區塊，遊戲就結束。", {"缺口", "紅色", "條紋", "區塊", "遊戲", "結束"}},
      {"zh-TW", "點一下進入下一關", {"進入", "下一關"}},
  };
  for (const CjkCase& c : cases) {
    const std::string text = c.text;
    const float full = Engine().Layout(text, Style(c.language)).width;
    int wrapped = 0;
    // From six characters a line (the game's narrowest wrapped labels hold about ten) up.
    for (int width = 240; width < static_cast<int>(full) + 40; width += 9) {
      const TextLayout layout = Engine().Layout(text, Style(c.language, width));
      const std::vector<std::string> lines = LineTexts(text, layout);
      const std::string where = std::string(c.language) + " at " + std::to_string(width) + ": " + Joined(lines);
      // A line narrower than a word cuts it and the label is drawn smaller: not a break we chose.
      if (layout.splitWords > 0) continue;
      if (lines.size() > 1) ++wrapped;
      for (std::size_t i = 0; i + 1 < layout.lines.size(); ++i) {
        const std::uint32_t at = layout.lines[i].end;
        for (const char* word : c.words)
          for (std::size_t w = text.find(word); w != std::string::npos; w = text.find(word, w + 1))
            EXPECT_FALSE(at > w && at < w + std::string(word).size()) << where << " breaks " << word;
      }
      for (const std::string& line : lines) EXPECT_GT(Characters(line), 1) << where << ": a lone character";
    }
    if (full > 480) {
      EXPECT_GT(wrapped, 3) << c.text << ": it wraps without cutting words at many widths";
    }
  }
}

// Words as the text's own spaces (Hindi) or ICU's dictionary (Thai) split it, each given.
struct WordsCase {
  const char* language;
  std::vector<const char*> words;
  const char* separator;
};

TEST(LastLineBreaks, ThaiAndHindiEndOnMoreThanOneWordWhereTheyCan) {
  const WordsCase cases[] = {
      {"th", {"ลาก", "ไป", "ทาง", "ซ้าย", "หรือ", "ขวา", "เพื่อ", "หมุน", "หอคอย"}, ""},
      {"th", {"ลง", "ชื่อ", "เข้า", "ใช้", "เพื่อ", "ดู", "กระดาน", "ผู้นำ"}, ""},
      {"hi", {"टावर", "घुमाने", "के", "लिए", "बाएँ", "या", "दाएँ", "खींचें।"}, " "},
      {"hi", {"यह", "लेवल", "शुरू", "से", "दोबारा", "खेलें?"}, " "},
      {"en", {"Sign", "in", "to", "see", "your", "achievements."}, " "},
  };
  for (const WordsCase& c : cases) {
    std::string text;
    for (const char* word : c.words) text += (text.empty() ? "" : c.separator) + std::string(word);
    const float full = Engine().Layout(text, Style(c.language)).width;
    for (int width = static_cast<int>(full / 3); width < static_cast<int>(full); width += 11) {
      const TextLayout layout = Engine().Layout(text, Style(c.language, width));
      const std::vector<std::string> lines = LineTexts(text, layout);
      if (layout.splitWords > 0 || lines.size() < 2) continue;
      const std::string where = std::string(c.language) + " at " + std::to_string(width) + ": " + Joined(lines);
      // A lone last word is kept only where the word before it cannot come down with it.
      const std::size_t n = c.words.size();
      const std::string lastTwo = std::string(c.words[n - 2]) + c.separator + c.words[n - 1];
      const bool couldPair = Engine().Layout(lastTwo, Style(c.language)).width <= static_cast<float>(width) &&
                             lines[lines.size() - 2] != c.words[n - 2];
      EXPECT_FALSE(lines.back() == c.words[n - 1] && couldPair) << where;
      for (const auto& line : layout.lines) EXPECT_LE(line.width, static_cast<float>(width)) << where;
    }
  }
}

// The words after the last sentence end of `line` (". ", "। ", ": " ...), or "" when it has none.
std::string AfterSentenceEnd(const std::string& line) {
  std::size_t best = std::string::npos;
  for (const char* end : {". ", "! ", "? ", ": ", "। "}) {
    std::size_t at = line.rfind(end);
    if (at != std::string::npos && (best == std::string::npos || at + std::strlen(end) > best))
      best = at + std::strlen(end);
  }
  return best == std::string::npos ? "" : line.substr(best);
}

TEST(SentenceBreaks, ASentencesFirstWordGoesDownWithItWhereNoLineIsLost) {
  const std::pair<const char*, const char*> cases[] = {
      {"hi", "आखिरी रिंग पर उतरकर लेवल पूरा करें। हर नए लेवल में एक रिंग बढ़ती है।"},
      {"hi", "यह रन चलाया नहीं जा सकता: यह खराब हो गया है।"},
      {"de", "Lande auf dem letzten Ring, um das Level zu schaffen. Jedes neue Level hat einen Ring mehr."},
      {"en", "Land on the last ring to clear the level. Each new level adds one ring."},
      {"ru", "Этот забег нельзя воспроизвести: он повреждён."},
  };
  for (const auto& [language, text] : cases) {
    const float full = Engine().Layout(text, Style(language)).width;
    for (int width = static_cast<int>(full / 4); width < static_cast<int>(full); width += 9) {
      const TextLayout layout = Engine().Layout(text, Style(language, width));
      const std::vector<std::string> lines = LineTexts(text, layout);
      if (layout.splitWords > 0) continue;
      const std::string where = std::string(language) + " at " + std::to_string(width) + ": " + Joined(lines);
      for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        std::string word = AfterSentenceEnd(lines[i]);
        while (!word.empty() && word.back() == ' ') word.pop_back();
        if (word.empty() || word.find(' ') != std::string::npos) continue;
        // That one word with everything after it, laid out alone: as many lines as now follow?
        std::string rest = word;
        for (std::size_t j = i + 1; j < lines.size(); ++j) rest += " " + lines[j];
        const std::size_t needs = Engine().Layout(rest, Style(language, width)).lines.size();
        EXPECT_GT(needs, lines.size() - 1 - i) << where << " (\"" << word << "\" could go down)";
      }
    }
  }
}

}  // namespace
