/*
 * Turns a Run into checksummed bytes and base64url text, and back. Packing goes through a Writer
 * that groups frames into tokens; reading goes through a bounds-checked Reader and refuses with a
 * reason as soon as something does not fit. Both directions carry the same two pieces of state,
 * the held flag across tokens and the previous travel within one token, so a change to one side
 * needs its mirror in the other. ReadHead does the checks shared by the summary and the full read,
 * and leaves the reader at the first token. The text functions wrap the byte functions.
 */
#include "runs/RunCode.h"
#include "runs/Varint.h"

#include <array>
#include "engine/core/Compat.h"
#include <cmath>
#include <cstring>
#include <limits>

#ifndef HELIX_GAME_VERSION
#error "the game library's build defines HELIX_GAME_VERSION"
#endif

namespace helix {

// The layout, little-endian throughout:
//   "Hx" 0x01             magic and format
//   version               length byte, then that many bytes
//   level                 varint
//   random                state, inc: 8 bytes each
//   step phase            8 bytes (a double)
//   flags                 bit 0: starts running; bits 1-2: the end (1 game over, 2 complete)
//   score, frames         varints
//   tokens                until `frames` frames are told (below)
//   CRC-32                of every byte before it, 4 bytes
//
// Tokens are varints t, kind t & 3, n = t >> 2; the pointer's held state carries over from the
// frame before (up at the start):
//   0  n idle frames: held as before, no new press, no travel
//   1  n frames of travel: held as before, no new press, each followed by its travel
//   2  one frame that changes the state: n's bit 0 held, bit 1 a new press, bit 2 travel follows
// A travel is a varint m: even, then m / 2 zig-zagged is the eighths of a pixel it differs by
// from the travel before it in the same token (0 for the first); m = 1, then the float's 4 bytes.

namespace {

constexpr char kMagic[] = {'H', 'x'};
constexpr std::uint8_t kFormat = 1;
constexpr std::size_t kMaxVersionBytes = 32;
constexpr std::uint8_t kStartsRunning = 1;
constexpr int kEndShift = 1;
// Two bits wide, 0b110, so it can also hold the values 0 and 3, which are no RunEnd; ReadHead
// refuses those after the shift.
constexpr std::uint8_t kEndMask = 3u << kEndShift;
constexpr std::uint8_t kHeldBit = 1, kBeganBit = 2, kTravelBit = 4;
constexpr std::uint64_t kIdle = 0, kTravel = 1, kChange = 2;
// Eighths of a reference pixel: the input of the window and the page comes in those.
constexpr float kEighths = 8.0f;
constexpr std::int64_t kMaxEighths = std::int64_t{1} << 24;  // every one of them a float exactly

// Collects the bytes in one growing string. Out() hands out that same string by reference, which
// lets PackRun checksum what is written so far, append the checksum to it and then move it out.
class Writer {
 public:
  void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void Bytes(const void* data, std::size_t n) { out_.append(static_cast<const char*>(data), n); }
  // Shifting the value out byte by byte, lowest first, gives the same layout whatever the byte
  // order of the machine.
  void Fixed64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Fixed32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Varint(std::uint64_t v) { AppendVarint(out_, v); }
  std::string& Out() { return out_; }

 private:
  std::string out_;
};

// A cursor over bytes it does not own: the viewed string must outlive it. The length checks
// compare against in_.size() - at_, which is only sound while at_ never passes the end, so a read
// must check before it advances.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool Byte(std::uint8_t& b) {
    if (at_ >= in_.size()) return false;
    b = static_cast<std::uint8_t>(in_[at_++]);
    return true;
  }
  bool Fixed64(std::uint64_t& v) {
    if (in_.size() - at_ < 8) return false;
    v = 0;
    for (std::size_t i = 0; i < 8; ++i) v |= std::uint64_t{static_cast<std::uint8_t>(in_[at_ + i])} << (8 * i);
    at_ += 8;
    return true;
  }
  bool Fixed32(std::uint32_t& v) {
    if (in_.size() - at_ < 4) return false;
    v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(in_[at_ + i])} << (8 * i);
    at_ += 4;
    return true;
  }
  bool Varint(std::uint64_t& v) { return ReadVarint(in_, at_, v); }
  bool Text(std::size_t n, std::string& out) {
    if (in_.size() - at_ < n) return false;
    out.assign(in_.substr(at_, n));
    at_ += n;
    return true;
  }
  bool AtEnd() const { return at_ == in_.size(); }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
};

// Folds the sign into the lowest bit so that small differences either way become small varints: 0,
// -1, 1, -2 give 0, 1, 2, 3. The shift by 63 yields all ones for a negative value and zero
// otherwise.
std::uint64_t ZigZag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
// Undoes ZigZag: for 3, the halves are 1 and a low bit of 1, and 1 ^ -1 is -2.
std::int64_t UnZigZag(std::uint64_t v) {
  return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// The travel in eighths when that gives the float back bit for bit (-0 and NaN do not).
std::optional<std::int64_t> Eighths(float moveX) {
  // A travel of 1.25 scales to 10 and comes back as 1.25, so 10 is returned. A travel of 0.1
  // scales to about 0.8, is cut to 0 and comes back as 0, so it has to be stored as a raw float.
  float scaled = moveX * kEighths;
  // The range is checked before the cast because converting a NaN, an infinity or a float too
  // large for the integer type is undefined.
  if (!std::isfinite(scaled) || std::fabs(scaled) > static_cast<float>(kMaxEighths)) return std::nullopt;
  auto q = static_cast<std::int64_t>(scaled);
  float back = static_cast<float>(q) / kEighths;
  // Comparing bits rather than values is what tells -0 from 0; with == a -0 would pass and be
  // replayed as +0.
  if (engine::compat::BitCast<std::uint32_t>(back) != engine::compat::BitCast<std::uint32_t>(moveX)) return std::nullopt;
  return q;
}

// Travels of 1.25 and then 1.5 are 10 and 12 eighths: the first is written as ZigZag(10) << 1 =
// 40, the second as ZigZag(2) << 1 = 8. The shift keeps exact travels even, so the marker 1 cannot
// be mistaken for one.
void WriteTravel(Writer& w, float moveX, std::optional<std::int64_t>& previous) {
  if (std::optional<std::int64_t> q = Eighths(moveX)) {
    w.Varint(ZigZag(*q - previous.value_or(0)) << 1);
    previous = q;
    return;
  }
  w.Varint(1);
  w.Fixed32(engine::compat::BitCast<std::uint32_t>(moveX));
  // After a raw float there is no eighths value to differ from, so the next travel counts from 0
  // again. ReadTravel resets at the same point; if only one side did, every later difference in
  // the token would be off.
  previous.reset();
}

bool ReadTravel(Reader& r, float& moveX, std::optional<std::int64_t>& previous) {
  std::uint64_t m = 0;
  if (!r.Varint(m)) return false;
  if (m == 1) {
    std::uint32_t bits = 0;
    if (!r.Fixed32(bits)) return false;
    moveX = engine::compat::BitCast<float>(bits);
    // Eighths would have carried it: only the writer's own choice is a sound run.
    if (Eighths(moveX)) return false;
    previous.reset();
    return true;
  }
  // Of the odd values only 1 has a meaning; the rest are never written.
  if ((m & 1) != 0) return false;
  std::int64_t delta = UnZigZag(m >> 1);
  std::int64_t base = previous.value_or(0);
  // Two values within kMaxEighths of zero differ by at most twice that. Bounding the difference
  // first also keeps the addition below from overflowing on a huge varint.
  if (delta > kMaxEighths * 2 || delta < -kMaxEighths * 2) return false;
  std::int64_t q = base + delta;
  if (q > kMaxEighths || q < -kMaxEighths) return false;
  moveX = static_cast<float>(q) / kEighths;
  previous = q;
  return true;
}

// Leaves `run` empty, so a refused reading never carries part of a run.
RunReading Refuse(RunRefusal why, std::string detail) {
  RunReading r;
  r.refusal = why;
  r.detail = std::move(detail);
  return r;
}

// A frame with travel -0 does not count as idle: an idle token is read back as +0, which would
// lose the sign bit.
bool Idle(const engine::PlayPointer& f, bool held) { return f.held == held && !f.began && f.moveX == 0 && !std::signbit(f.moveX); }
// Takes what Idle turns down in an unchanged state, -0 included. A frame that neither accepts has
// a new press or a different held state, and PackRun gives it a token of its own.
bool Travels(const engine::PlayPointer& f, bool held) { return f.held == held && !f.began && !Idle(f, held); }

}  // namespace

std::string_view GameVersion() { return HELIX_GAME_VERSION; }

std::uint32_t Crc32(std::string_view bytes) {
  // Built on the first call and shared by later ones. Entry i is the remainder of the single byte
  // i, worked out low bit first, so the loop below can take a whole byte per step.
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starting from all ones makes leading zero bytes count, and the final inversion completes the
  // standard form: the text "123456789" gives 0xCBF43926.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) crc = kTable[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string PackRun(const Run& run) {
  // Writing the phase test as !(x >= 0) turns away NaN along with negative values, since every
  // comparison with NaN is false.
  if (run.frames.empty() || run.frames.size() > kMaxRunFrames || run.level < 1 || run.score < 0 ||
      run.version.size() > kMaxVersionBytes || !(run.stepPhase >= 0) ||
      (run.end != RunEnd::kGameOver && run.end != RunEnd::kLevelComplete))
    return {};
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.Byte(kFormat);
  w.Byte(static_cast<std::uint8_t>(run.version.size()));
  w.Bytes(run.version.data(), run.version.size());
  w.Varint(static_cast<std::uint64_t>(run.level));
  w.Fixed64(run.random.state);
  w.Fixed64(run.random.inc);
  w.Fixed64(engine::compat::BitCast<std::uint64_t>(run.stepPhase));
  // A run that started running and completed its level gives 1 | (2 << 1) = 5; one that started
  // frozen and ended in game over gives 2.
  w.Byte(static_cast<std::uint8_t>((run.startsRunning ? kStartsRunning : 0) |
                                   (static_cast<std::uint8_t>(run.end) << kEndShift)));
  w.Varint(static_cast<std::uint64_t>(run.score));
  w.Varint(run.frames.size());

  // The pointer counts as up before the first frame, and UnpackRun starts from the same value. A
  // run whose first frame is already held therefore opens with a change token.
  bool held = false;
  const auto& frames = run.frames;
  // Each pass takes the longest stretch of one kind from i on. Five idle frames, a press without
  // travel, three held frames with travel and a plain release give the tokens 20, 14, 13 and 2,
  // with three travels after the 13.
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t j = i;
    if (Idle(frames[i], held)) {
      while (j < frames.size() && Idle(frames[j], held)) ++j;
      w.Varint(((j - i) << 2) | kIdle);
    } else if (Travels(frames[i], held)) {
      while (j < frames.size() && Travels(frames[j], held)) ++j;
      w.Varint(((j - i) << 2) | kTravel);
      // Starts afresh with each token, as in UnpackRun, so differences never reach across tokens.
      std::optional<std::int64_t> previous;
      for (std::size_t k = i; k < j; ++k) WriteTravel(w, frames[k].moveX, previous);
    } else {
      const engine::PlayPointer& f = frames[i];
      bool travel = !(f.moveX == 0 && !std::signbit(f.moveX));
      std::uint64_t bits = (f.held ? kHeldBit : 0) | (f.began ? kBeganBit : 0) | (travel ? kTravelBit : 0);
      w.Varint((bits << 2) | kChange);
      if (travel) {
        std::optional<std::int64_t> previous;
        WriteTravel(w, f.moveX, previous);
      }
      // The frames after this one are judged against its state, so this has to be set before the
      // next pass calls Idle or Travels.
      held = f.held;
      j = i + 1;
    }
    i = j;
  }
  std::string& out = w.Out();
  // The 4 bytes are the checksum still to come; the limit is on the whole, as ReadHead tests it.
  if (out.size() + 4 > kMaxRunBytes) return {};
  w.Fixed32(Crc32(out));
  // `out` is a reference into the writer, so without the move the return would copy the string.
  return std::move(out);
}

namespace {

// Everything before the frames: checked, and the reader left at the first token.
struct Head {
  Run run;  // without frames
  std::uint64_t count = 0;
};

// The checks run from the general to the particular. The checksum comes first, so that damage is
// not taken for another format or version; format and version come before the remaining fields,
// whose layout only holds for a matching pair.
RunReading ReadHead(std::string_view bytes, std::string_view version, Reader& r, Head& head) {
  if (bytes.size() > kMaxRunBytes) return Refuse(RunRefusal::kDamaged, "the run is too long");
  // The minimum is 7 bytes: magic, format and checksum. It is what allows the comparison, the tail
  // read and the format read below to go without checks of their own.
  if (bytes.size() < sizeof kMagic + 1 + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return Refuse(RunRefusal::kDamaged, "it is not a run");
  std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  std::uint32_t crc = 0;
  tail.Fixed32(crc);
  if (crc != Crc32(body)) return Refuse(RunRefusal::kDamaged, "its checksum does not match");

  // The reader covers the body without the checksum, so AtEnd in UnpackRun means the end of the
  // tokens.
  r = Reader(body.substr(sizeof kMagic));
  std::uint8_t format = 0, versionBytes = 0;
  r.Byte(format);
  if (format != kFormat)
    return Refuse(RunRefusal::kOtherVersion, "it is in another format (" + std::to_string(format) + ")");
  Run& run = head.run;
  if (!r.Byte(versionBytes) || versionBytes > kMaxVersionBytes || !r.Text(versionBytes, run.version))
    return Refuse(RunRefusal::kDamaged, "its version is cut short");
  if (run.version != version)
    return Refuse(RunRefusal::kOtherVersion, "it was made by another version of the game");

  std::uint64_t level = 0, score = 0, count = 0, phaseBits = 0;
  std::uint8_t flags = 0;
  if (!r.Varint(level) || !r.Fixed64(run.random.state) || !r.Fixed64(run.random.inc) ||
      !r.Fixed64(phaseBits) || !r.Byte(flags) || !r.Varint(score) || !r.Varint(count))
    return Refuse(RunRefusal::kDamaged, "its start is cut short");
  constexpr auto kMaxInt = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  run.stepPhase = engine::compat::BitCast<double>(phaseBits);
  // All limits are tested on the 64-bit values, before the casts below narrow them. The phase is
  // tested as inside a range, so a NaN fails too, and flag bits without a meaning are refused
  // instead of dropped.
  if (level < 1 || level > kMaxInt || score > kMaxInt || count < 1 || count > kMaxRunFrames ||
      (run.random.inc & 1) == 0 || !(run.stepPhase >= 0 && run.stepPhase <= 0.02) ||
      (flags & ~(kStartsRunning | kEndMask)) != 0)
    return Refuse(RunRefusal::kDamaged, "its start is out of range");
  std::uint8_t end = static_cast<std::uint8_t>((flags & kEndMask) >> kEndShift);
  if (end != static_cast<std::uint8_t>(RunEnd::kGameOver) &&
      end != static_cast<std::uint8_t>(RunEnd::kLevelComplete))
    return Refuse(RunRefusal::kDamaged, "its end is unknown");
  run.level = static_cast<std::int32_t>(level);
  run.score = static_cast<std::int32_t>(score);
  run.startsRunning = (flags & kStartsRunning) != 0;
  run.end = static_cast<RunEnd>(end);
  head.count = count;
  return {};
}

}  // namespace

// The checksum covers the frames but their tokens are not decoded here, so the frame count is the
// one the head states. A run can be summarised and still be refused by UnpackRun.
std::optional<RunSummary> SummariseRun(std::string_view bytes, std::string_view version) {
  Reader r{std::string_view()};
  Head head;
  if (ReadHead(bytes, version, r, head).refusal != RunRefusal::kNone) return std::nullopt;
  return RunSummary{head.run.level, head.run.score, static_cast<std::size_t>(head.count), head.run.end};
}

RunReading UnpackRun(std::string_view bytes, std::string_view version) {
  Reader r{std::string_view()};
  Head head;
  if (RunReading refused = ReadHead(bytes, version, r, head); refused.refusal != RunRefusal::kNone)
    return refused;
  Run run = std::move(head.run);
  const std::uint64_t count = head.count;
  // ReadHead has already held the count to kMaxRunFrames, so a false count cannot ask for
  // unbounded memory.
  run.frames.reserve(static_cast<std::size_t>(count));
  bool held = false;
  while (run.frames.size() < count) {
    std::uint64_t t = 0;
    if (!r.Varint(t)) return Refuse(RunRefusal::kDamaged, "its frames are cut short");
    std::uint64_t kind = t & 3, n = t >> 2;
    std::uint64_t room = count - run.frames.size();
    if (kind == kIdle || kind == kTravel) {
      // A token must tell at least one frame, or the loop could spin on tokens that add nothing,
      // and no more than are still missing, so the frames end up at exactly `count`.
      if (n < 1 || n > room) return Refuse(RunRefusal::kDamaged, "its frames do not add up");
      std::optional<std::int64_t> previous;
      for (std::uint64_t k = 0; k < n; ++k) {
        engine::PlayPointer f{held, false, 0.0f};
        if (kind == kTravel) {
          // A travel token whose frame turns out to be idle is refused, since PackRun would have
          // put that frame in an idle token.
          if (!ReadTravel(r, f.moveX, previous) || Idle(f, held))
            return Refuse(RunRefusal::kDamaged, "a drag in it is malformed");
        }
        run.frames.push_back(f);
      }
    } else if (kind == kChange) {
      // Only three state bits exist, so n above 7 means nothing.
      if (n > (kHeldBit | kBeganBit | kTravelBit)) return Refuse(RunRefusal::kDamaged, "a frame in it is malformed");
      engine::PlayPointer f{(n & kHeldBit) != 0, (n & kBeganBit) != 0, 0.0f};
      if ((n & kTravelBit) != 0) {
        std::optional<std::int64_t> previous;
        // The travel bit with a travel of +0 contradicts itself; -0 is let through because PackRun
        // does write it.
        if (!ReadTravel(r, f.moveX, previous) || (f.moveX == 0 && !std::signbit(f.moveX)))
          return Refuse(RunRefusal::kDamaged, "a drag in it is malformed");
      }
      held = f.held;
      run.frames.push_back(f);
    } else {
      return Refuse(RunRefusal::kDamaged, "a frame in it is malformed");
    }
  }
  if (!r.AtEnd()) return Refuse(RunRefusal::kDamaged, "it goes on past its last frame");
  RunReading ok;
  ok.run = std::move(run);
  return ok;
}

// ---------------------------------------------------------------- text

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The inverse of kAlphabet, which must change along with it; -1 marks a character outside it,
// including the "=" of padded base64.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}
}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
  std::string out;
  // Four characters for three bytes, rounded up: 1, 2 and 3 bytes take 2, 3 and 4 characters.
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t v = (std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << 16) |
                      (std::uint32_t{static_cast<std::uint8_t>(bytes[i + 1])} << 8) |
                      static_cast<std::uint8_t>(bytes[i + 2]);
    for (int k = 3; k >= 0; --k) out += kAlphabet[(v >> (6 * k)) & 63];
  }
  std::size_t rest = bytes.size() - i;
  // One byte left over fills one character and two bits of the next, whose other four bits are
  // zero: 0x48 becomes "SA". Two bytes left over take three characters with two zero bits at the
  // end: 0x48 0x78 becomes "SHg".
  if (rest == 1) {
    std::uint32_t v = std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
  } else if (rest == 2) {
    std::uint32_t v = (std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << 16) |
                      (std::uint32_t{static_cast<std::uint8_t>(bytes[i + 1])} << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

bool Base64UrlDecode(std::string_view text, std::string& bytes) {
  bytes.clear();
  // One leftover character would carry 6 bits, too few for a byte. On any failure `bytes` may hold
  // a partial result.
  if (text.size() % 4 == 1) return false;
  bytes.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int s = Sextet(c);
    if (s < 0) return false;
    // Older bits fall off the top of the accumulator, which does no harm: at most 12 of the lowest
    // bits are still waiting here.
    acc = (acc << 6) | static_cast<std::uint32_t>(s);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((acc >> bits) & 0xFFu));
    }
  }
  // What is left must be the zero padding bits of the last character.
  return (acc & ((1u << bits) - 1)) == 0;
}

std::string RunToText(const Run& run) {
  std::string bytes = PackRun(run);
  return bytes.empty() ? std::string() : Base64UrlEncode(bytes);
}

RunReading RunFromText(std::string_view text, std::string_view version) {
  // Tested on the text, so an overlong link is refused before anything is decoded. The bound,
  // 1398104 characters, leaves room for the 1398102 that kMaxRunBytes bytes take.
  if (text.size() > (kMaxRunBytes / 3 + 1) * 4) return Refuse(RunRefusal::kDamaged, "the run is too long");
  std::string bytes;
  if (!Base64UrlDecode(text, bytes)) return Refuse(RunRefusal::kDamaged, "it is not a run's text");
  return UnpackRun(bytes, version);
}

}  // namespace helix
