// SoundScript.cpp -- reads the line format of the sound descriptions (see assets/sounds/README.md).
// SPDX-License-Identifier: MIT
#include "tools/synth/SoundScript.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace synth {

namespace {

// A '#' at the start of a word begins a comment; inside a word it is a sharp.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  // Stops at the first '#' that opens a word: in "note bell 0 1 F#4 # low" the one after F is kept
  // and the one after the space ends the line.
  size_t comment = 0;
  while (comment < line.size() &&
         !(line[comment] == '#' &&
           (comment == 0 || std::isspace(static_cast<unsigned char>(line[comment - 1])))))
    ++comment;
  std::istringstream in(line.substr(0, comment));
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Walks a text line by line and knows where it is, for the error messages.
class Reader {
 public:
  Reader(const std::string& text, const std::string& fileName) : in_(text), fileName_(fileName) {}

  // The words of the next line that has any; false at the end of the text.
  bool next(std::vector<std::string>& words) {
    for (std::string line; std::getline(in_, line);) {
      // Blank and comment lines count too, so the number in a message matches the text. After the
      // last line it stays put, and errors found at the end report that line.
      ++lineNumber_;
      words = splitWords(line);
      if (!words.empty()) return true;
    }
    return false;
  }

  // Being noreturn lets the lookups below end in a call to fail without returning a value.
  [[noreturn]] void fail(const std::string& message) const {
    throw ScriptError(fileName_ + ":" + std::to_string(lineNumber_) + ": " + message);
  }

  double number(const std::string& word) const {
    size_t used = 0;
    double value = 0.0;
    try {
      value = std::stod(word, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // std::stod stops quietly at the first character it can't use, so "3x" gives 3 with used at 1
    // and is refused by the length test. It also reads "nan" and "inf", which the last test
    // refuses.
    if (used == 0 || used != word.size() || !std::isfinite(value)) fail("not a number: " + word);
    return value;
  }

  // pitchFrequency knows no position in the text, so its error is caught and thrown again with
  // file and line.
  double pitch(const std::string& word) const {
    try {
      return pitchFrequency(word);
    } catch (const ScriptError& e) {
      fail(e.what());
    }
  }

  // Both limits count the keyword as a word, and the message takes it off again: limits of 3 and 4
  // read as "takes 2 to 3 values". At least one word must be present.
  void expectCount(const std::vector<std::string>& words, size_t least, size_t most) const {
    if (words.size() < least || words.size() > most)
      fail("'" + words[0] + "' takes " + std::to_string(least - 1) +
           (most > least ? " to " + std::to_string(most - 1) : "") + " values");
  }

 private:
  std::istringstream in_;
  std::string fileName_;
  int lineNumber_ = 0;
};

Wave waveNamed(const Reader& reader, const std::string& word) {
  if (word == "sine") return Wave::Sine;
  if (word == "triangle") return Wave::Triangle;
  if (word == "saw") return Wave::Saw;
  if (word == "square") return Wave::Square;
  if (word == "noise") return Wave::Noise;
  reader.fail("unknown wave: " + word);
}

FilterMode filterNamed(const Reader& reader, const std::string& word) {
  if (word == "lowpass") return FilterMode::Lowpass;
  if (word == "highpass") return FilterMode::Highpass;
  if (word == "bandpass") return FilterMode::Bandpass;
  reader.fail("unknown filter: " + word);
}

// The settings of an instrument block: the keyword, how many values it takes
// and what it sets. Values a line leaves out keep the fallback given to value().
struct InstrumentSetting {
  const char* key;
  size_t least, most;  // values after the keyword
  // Runs after the word count has been checked, so it may index the required words directly;
  // optional ones go through valueAt.
  void (*apply)(const Reader& r, const std::vector<std::string>& w, Instrument& inst);
};

// Index 0 is the keyword, so i is also the position of the value on the line. A word that is
// present but malformed fails rather than taking the fallback.
double valueAt(const Reader& r, const std::vector<std::string>& w, size_t i, double fallback) {
  return i < w.size() ? r.number(w[i]) : fallback;
}

const InstrumentSetting instrumentSettings[] = {
    {"wave", 1, 1, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       inst.wave = waveNamed(r, w[1]);
     }},
    {"partial", 2, 3, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       // Appends where the other settings overwrite, so partials inherited from a base stay and
       // these join them.
       inst.partials.push_back({valueAt(r, w, 1, 1), valueAt(r, w, 2, 1), valueAt(r, w, 3, 0)});
     }},
    {"fm", 2, 3, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       inst.fmRatio = valueAt(r, w, 1, 0);
       inst.fmIndex = valueAt(r, w, 2, 0);
       // A decay left off the line becomes 0 even if the base instrument had another, since the
       // fallback doesn't look at inst.
       inst.fmDecay = valueAt(r, w, 3, 0);
     }},
    {"unison", 2, 3, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       // The cast drops any fraction before the range test: 2.9 becomes 2 voices, and 0.9 becomes
       // 0 and is refused.
       inst.unison = static_cast<int>(valueAt(r, w, 1, 1));
       if (inst.unison < 1 || inst.unison > 8) r.fail("unison takes 1 to 8 voices");
       inst.detuneCents = valueAt(r, w, 2, 0);
       inst.width = valueAt(r, w, 3, 0.5);
     }},
    {"envelope", 4, 4, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       inst.attack = valueAt(r, w, 1, 0);
       inst.decay = valueAt(r, w, 2, 0);
       inst.sustain = valueAt(r, w, 3, 0);
       inst.release = valueAt(r, w, 4, 0);
       // These limits apply per line; an instrument without an envelope line keeps what it started
       // with or inherited.
       if (inst.attack < 0.001 || inst.decay <= 0 || inst.release < 0.005)
         r.fail("envelope needs attack >= 0.001, decay > 0 and release >= 0.005");
       if (inst.sustain < 0 || inst.sustain > 1) r.fail("sustain runs from 0 to 1");
     }},
    {"filter", 2, 4, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       inst.filter = filterNamed(r, w[1]);
       inst.cutoff = valueAt(r, w, 2, 8000);
       inst.resonance = valueAt(r, w, 3, 0);
       inst.keytrack = valueAt(r, w, 4, 0);
       if (inst.cutoff <= 0) r.fail("cutoff must be positive");
       if (inst.resonance < 0 || inst.resonance > 0.95) r.fail("resonance runs from 0 to 0.95");
     }},
    {"cutoffenv", 2, 2, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       inst.cutoffEnvAmount = valueAt(r, w, 1, 1);
       inst.cutoffEnvTime = valueAt(r, w, 2, 0);
     }},
    {"sweep", 2, 2, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       inst.sweepRatio = valueAt(r, w, 1, 1);
       inst.sweepTime = valueAt(r, w, 2, 0);
       if (inst.sweepRatio <= 0) r.fail("sweep ratio must be positive");
     }},
    {"vibrato", 2, 3, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       inst.vibratoRate = valueAt(r, w, 1, 0);
       inst.vibratoCents = valueAt(r, w, 2, 0);
       inst.vibratoDelay = valueAt(r, w, 3, 0);
     }},
    {"tremolo", 2, 2, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       inst.tremoloRate = valueAt(r, w, 1, 0);
       inst.tremoloDepth = valueAt(r, w, 2, 0);
     }},
    {"noise", 1, 1, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       inst.noise = valueAt(r, w, 1, 0);
     }},
    {"gain", 1, 1, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       inst.gain = valueAt(r, w, 1, 1);
     }},
    {"pan", 1, 1, [](const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
       inst.pan = valueAt(r, w, 1, 0);
     }},
};

// One line inside an instrument block.
void readInstrumentLine(const Reader& r, const std::vector<std::string>& w, Instrument& inst) {
  for (const InstrumentSetting& setting : instrumentSettings) {
    if (w[0] != setting.key) continue;
    // Must precede apply, which reads the required words without looking at the size of w.
    r.expectCount(w, setting.least + 1, setting.most + 1);
    setting.apply(r, w, inst);
    return;
  }
  r.fail("unknown instrument setting: " + w[0]);
}

// Reads an instrument block whose first line ("instrument NAME [from BASE]") is w.
Instrument readInstrument(Reader& r, const std::vector<std::string>& w,
                          const InstrumentLibrary& known) {
  if (w.size() != 2 && !(w.size() == 4 && w[2] == "from"))
    r.fail("write 'instrument NAME' or 'instrument NAME from BASE'");
  Instrument inst;
  if (w.size() == 4) {
    auto base = known.find(w[3]);
    if (base == known.end()) r.fail("unknown instrument: " + w[3]);
    // Copies the whole base, name included, so the new name has to be set after this. Later
    // changes to either instrument don't affect the other.
    inst = base->second;
  }
  inst.name = w[1];
  std::vector<std::string> line;
  // Consumes lines from the caller's reader, leaving it just past "end", so the caller's own loop
  // goes on with the next statement.
  while (r.next(line)) {
    if (line[0] == "end") return inst;
    readInstrumentLine(r, line, inst);
  }
  // Reached when the text runs out inside the block; the message carries the last line's number.
  r.fail("instrument " + inst.name + " has no 'end'");
}

SoundKind kindNamed(const Reader& reader, const std::string& word) {
  if (word == "effect") return SoundKind::Effect;
  if (word == "loop") return SoundKind::Loop;
  if (word == "piece") return SoundKind::Piece;
  reader.fail("unknown kind: " + word);
}

// Builds a sound: the instrument table grows as notes name instruments.
class SoundBuilder {
 public:
  // Keeps references to all three arguments, so they must outlive the builder; the sound is filled
  // in place, statement by statement.
  SoundBuilder(Reader& reader, const InstrumentLibrary& library, Sound& sound)
      : r_(reader), library_(library), sound_(sound) {}

  // One statement of the sound.
  void line(const std::vector<std::string>& w);

 private:
  // The statements of a sound: the keyword, how many values it takes (0: the
  // statement counts its own) and what it does.
  struct Statement {
    const char* key;
    size_t least, most;
    void (SoundBuilder::*apply)(const std::vector<std::string>& w);
  };
  static const Statement statements[];

  void kind(const std::vector<std::string>& w) { sound_.kind = kindNamed(r_, w[1]); }
  void tempo(const std::vector<std::string>& w) { sound_.tempo = positive(w[1]); }
  void length(const std::vector<std::string>& w) { sound_.length = positive(w[1]); }
  void peak(const std::vector<std::string>& w) {
    sound_.peak = positive(w[1]);
    // 32767 is the largest int16_t, the sample type that renderSound scales this peak to.
    if (sound_.peak > 32767) r_.fail("peak is at most 32767");
  }
  void tail(const std::vector<std::string>& w) { sound_.maxTail = r_.number(w[1]); }
  void volume(const std::vector<std::string>& w) { sound_.volume = r_.number(w[1]); }
  void reverb(const std::vector<std::string>& w) {
    sound_.reverb = {r_.number(w[1]), r_.number(w[2]), r_.number(w[3])};
  }
  void delay(const std::vector<std::string>& w) {
    // The table admits 3 or 4 values, so w has 4 or 5 words and the fifth can be nothing but this
    // keyword.
    if (w.size() == 5 && w[4] != "pingpong") r_.fail("delay ends with 'pingpong' or nothing");
    sound_.delay = {r_.number(w[1]), r_.number(w[2]), r_.number(w[3]), w.size() == 5};
    // Keeps the echo tail finite: effectTailSeconds divides by the logarithm of the feedback,
    // which nears 0 as the feedback nears 1. Just below 0.95 the tail already lasts about 136
    // delay times.
    if (sound_.delay.feedback >= 0.95) r_.fail("delay feedback must stay below 0.95");
  }
  void compress(const std::vector<std::string>& w) {
    sound_.compressor.decibels = positive(w[1]);
    // Without a second value the release already held by the sound stays.
    if (w.size() > 2) sound_.compressor.release = positive(w[2]);
  }
  void instrumentBlock(const std::vector<std::string>& w) {
    // The merged table lets "from" name either a shared instrument or one defined earlier in this
    // sound.
    Instrument inst = readInstrument(r_, w, withLocals());
    locals_[inst.name] = inst;
  }
  void note(const std::vector<std::string>& w) {
    // Velocity 1 and centre pan hold unless the optional fifth and sixth values replace them.
    Note n{instrument(w[1]), r_.number(w[2]), positive(w[3]), r_.pitch(w[4]), 1.0, 0.0};
    if (w.size() > 5) n.velocity = r_.number(w[5]);
    if (w.size() > 6) n.pan = r_.number(w[6]);
    add(n);
  }
  void chord(const std::vector<std::string>& w) {
    // Velocity comes before the pitches here, unlike in a note line, because the pitches run to
    // the end. The table's 5 to 19 values allow 1 to 15 of them, each added as a note with the
    // same start and length.
    for (size_t i = 5; i < w.size(); ++i)
      add({instrument(w[1]), r_.number(w[2]), positive(w[3]), r_.pitch(w[i]), r_.number(w[4]), 0.0});
  }

  double positive(const std::string& word) const {
    const double value = r_.number(word);
    if (value <= 0) r_.fail("must be positive: " + word);
    return value;
  }

  InstrumentLibrary withLocals() const {
    InstrumentLibrary all = library_;
    // Locals are written over the copy, so a local instrument hides a shared one of the same name,
    // as it does in instrument().
    for (const auto& entry : locals_) all[entry.first] = entry.second;
    return all;
  }

  // Returns the index of the named instrument in sound_.instruments, copying it there on first
  // use. Later calls find the name in used_, so notes share one entry and instruments that no note
  // names are left out.
  int instrument(const std::string& name) {
    auto used = used_.find(name);
    if (used != used_.end()) return used->second;
    auto local = locals_.find(name);
    const Instrument* inst = nullptr;
    if (local != locals_.end()) {
      inst = &local->second;
    } else {
      auto shared = library_.find(name);
      if (shared == library_.end()) r_.fail("unknown instrument: " + name);
      inst = &shared->second;
    }
    // Entries are appended and not removed or reordered, which keeps the indices stored in notes
    // valid.
    sound_.instruments.push_back(*inst);
    const int index = static_cast<int>(sound_.instruments.size()) - 1;
    used_[name] = index;
    return index;
  }

  void add(const Note& note) {
    // renderNotes converts the start to an unsigned frame number, where a negative value would
    // wrap to a huge one.
    if (note.start < 0) r_.fail("a note cannot start before beat 0");
    sound_.notes.push_back(note);
  }

  // seq INSTR START STEP VELOCITY [xN] : TOKENS -- one token per step: a pitch,
  // pitches joined by '+', '.' for a rest, '-' to hold the step before; '|' is a
  // bar line for the reader and takes no time.
  void sequence(const std::vector<std::string>& w) {
    size_t colon = 0;
    while (colon < w.size() && w[colon] != ":") ++colon;
    // The colon is word 5 after the four values, or word 6 when a repeat count stands between.
    // This also ensures that words 1 to 4 exist.
    if (colon != 5 && colon != 6) r_.fail("write 'seq INSTR START STEP VELOCITY [xN] : TOKENS'");
    const int inst = instrument(w[1]);
    const double start = r_.number(w[2]);
    const double step = positive(w[3]);
    const double velocity = r_.number(w[4]);
    int times = 1;
    if (colon == 6) {
      if (w[5].size() < 2 || w[5][0] != 'x') r_.fail("repeat count is written xN");
      times = static_cast<int>(positive(w[5].substr(1)));
    }
    std::vector<std::string> tokens;
    // Bar lines go before the steps are counted, or they would lengthen the pattern.
    for (size_t i = colon + 1; i < w.size(); ++i)
      if (w[i] != "|") tokens.push_back(w[i]);
    // Also catches a five-word line with no colon, where the search stops at the end of w with
    // colon at 5.
    if (tokens.empty()) r_.fail("seq has no steps");
    // Eight tokens of half a beat make 4 beats, so with start 2 the second repeat begins at beat
    // 6.
    const double patternBeats = step * static_cast<double>(tokens.size());
    for (int t = 0; t < times; ++t) {
      // Starts empty in each repeat, so a hold can't reach back into the previous one. It stores
      // indices because growing sound_.notes may move its elements.
      std::vector<size_t> sounding;  // notes the last pitch step started, which '-' lengthens
      for (size_t i = 0; i < tokens.size(); ++i) {
        const double at = start + t * patternBeats + static_cast<double>(i) * step;
        if (tokens[i] == "-") {
          if (sounding.empty()) r_.fail("'-' has no note to hold");
          // Lengthens every note of a joined step: "C4+E4 - -" with step 0.5 leaves both notes 1.5
          // beats long.
          for (size_t n : sounding) sound_.notes[n].length += step;
        } else if (tokens[i] == ".") {
          // Forgetting the notes makes a '-' after a rest an error instead of a hold across the
          // gap.
          sounding.clear();
        } else {
          sounding.clear();
          // Joined pitches become separate notes with the same start, and all are recorded for a
          // following '-'.
          std::istringstream parts(tokens[i]);
          for (std::string p; std::getline(parts, p, '+');) {
            add({inst, at, step, r_.pitch(p), velocity, 0.0});
            sounding.push_back(sound_.notes.size() - 1);
          }
        }
      }
    }
  }

  Reader& r_;
  const InstrumentLibrary& library_;
  Sound& sound_;
  InstrumentLibrary locals_;
  // Maps an instrument name to its index in sound_.instruments.
  std::map<std::string, int> used_;
};

const SoundBuilder::Statement SoundBuilder::statements[] = {
    {"kind", 1, 1, &SoundBuilder::kind},         {"tempo", 1, 1, &SoundBuilder::tempo},
    {"length", 1, 1, &SoundBuilder::length},     {"peak", 1, 1, &SoundBuilder::peak},
    {"tail", 1, 1, &SoundBuilder::tail},         {"volume", 1, 1, &SoundBuilder::volume},
    {"reverb", 3, 3, &SoundBuilder::reverb},     {"delay", 3, 4, &SoundBuilder::delay},
    {"compress", 1, 2, &SoundBuilder::compress},
    {"instrument", 0, 0, &SoundBuilder::instrumentBlock},
    {"note", 4, 6, &SoundBuilder::note},         {"chord", 5, 19, &SoundBuilder::chord},
    {"seq", 0, 0, &SoundBuilder::sequence},
};

void SoundBuilder::line(const std::vector<std::string>& w) {
  for (const Statement& statement : statements) {
    if (w[0] != statement.key) continue;
    // A least of 0 skips the check for instrument and seq, whose handlers test the shape of the
    // line themselves.
    if (statement.least > 0) r_.expectCount(w, statement.least + 1, statement.most + 1);
    (this->*statement.apply)(w);
    return;
  }
  r_.fail("unknown line: " + w[0]);
}

}  // namespace

double pitchFrequency(const std::string& token) {
  const auto bad = [&]() -> ScriptError { return ScriptError("not a pitch: " + token); };
  // Tested before note names. A bare "hz" is too short for this branch and fails below, since H is
  // no note letter.
  if (token.size() > 2 && token.compare(token.size() - 2, 2, "hz") == 0) {
    size_t used = 0;
    double hz = 0;
    try {
      hz = std::stod(token.substr(0, token.size() - 2), &used);
    } catch (const std::exception&) {
      throw bad();
    }
    // The whole text before the suffix must be a number, so "4x0hz" fails; the negated comparison
    // refuses NaN along with zero and negatives.
    if (used != token.size() - 2 || !(hz > 0)) throw bad();
    return hz;
  }
  // Semitones above C, indexed from A, because octave numbers change at C.
  static const int semitoneOfLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (token.size() < 2) throw bad();
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
  if (letter < 'A' || letter > 'G') throw bad();
  int semitone = semitoneOfLetter[letter - 'A'];
  size_t i = 1;
  // The first letter is already taken, so a 'b' here is a flat: "bb4" is B flat, while "b4" is
  // plain B.
  if (token[i] == '#') {
    ++semitone;
    ++i;
  } else if (token[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one digit must remain, which limits octaves to 0 through 9. The size test runs first
  // and stops "C#" before token[i] is examined.
  if (i + 1 != token.size() || !std::isdigit(static_cast<unsigned char>(token[i]))) throw bad();
  const int octave = token[i] - '0';
  // C4 gives 60 and A4 gives 69, the 440 Hz reference. Accidentals may cross the octave: Cb4 is 60
  // - 1 = 59, the same as B3.
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

InstrumentLibrary parseInstruments(const std::string& text, const std::string& fileName) {
  Reader reader(text, fileName);
  InstrumentLibrary library;
  std::vector<std::string> w;
  while (reader.next(w)) {
    if (w[0] != "instrument") reader.fail("only instrument blocks belong here");
    // Passing the library built so far means a base must stand above the instruments that use it;
    // a repeated name replaces the earlier entry.
    Instrument inst = readInstrument(reader, w, library);
    library[inst.name] = inst;
  }
  return library;
}

Sound parseSound(const std::string& text, const std::string& fileName,
                 const InstrumentLibrary& library) {
  Reader reader(text, fileName);
  Sound sound;
  SoundBuilder builder(reader, library, sound);
  std::vector<std::string> w;
  while (reader.next(w)) builder.line(w);
  // These checks wait for the end because statements may come in any order, so a length or kind
  // can follow the notes.
  if (sound.length <= 0) reader.fail("the sound has no 'length'");
  if (sound.notes.empty()) reader.fail("the sound has no notes");
  // With 4 beats to the bar, a length of 8 passes and 10 leaves a remainder of 2 and fails.
  if (sound.kind == SoundKind::Piece && std::fmod(sound.length, beatsPerBar) != 0)
    reader.fail("a piece lasts a whole number of bars of 4 beats");
  // Only starts are limited: a note may sound past the length, and renderLoop carries its end into
  // the following period.
  if (sound.kind == SoundKind::Loop)
    for (const Note& n : sound.notes)
      if (n.start >= sound.length) reader.fail("a loop's notes must start before its length");
  return sound;
}

}  // namespace synth
