// Synthesises the helicopter's five sounds as WAV files under <data dir>/Sound/Vessel/Stryvel/Quarn:
// two engine loops, an engine start (spool-up), an engine stop (run-down) and a store launch.
//
// The loops hold a whole number of cycles of every tone in them, so they repeat without a click.
// Everything is deterministic: the same program writes the same files.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const int kSampleRate = 22050;            // [Hz]; the engine's pitch is steered around this rate
const double kTwoPi = 6.28318530717958647692;
const char *const kSubdir = "Sound/Vessel/Stryvel/Quarn";

const double kLoopLength = 1.0;           // [s]
const double kStartLength = 4.0;          // [s]: the engine loops wait for it to end
const double kStopLength = 3.0;           // [s]
const double kLaunchLength = 1.5;         // [s]

const double kBladePassRate = 18.0;       // blade slaps per second at full rotor speed [Hz]
const double kRotorTone = 90.0;           // [Hz]
const double kTurbineTone = 1500.0;       // [Hz]

using Wave = std::vector<float>;

// Reproducible white noise in -1..1.
class Noise {
 public:
  float next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<float>(static_cast<double>(state_ >> 40) / 8388608.0 - 1.0);
  }

 private:
  std::uint64_t state_ = 0x5eed;
};

// Low-passed noise that wraps around: the filter runs over the buffer twice, so its end leads
// into its start as smoothly as any two neighbouring samples.
Wave looped_rumble(size_t frames, double smoothing) {
  Noise noise;
  Wave raw(frames);
  for (float &s : raw) s = noise.next();
  Wave out(frames);
  double y = 0.0;
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < frames; ++i) {
      y += smoothing * (raw[i] - y);
      out[i] = static_cast<float>(y);
    }
  return out;
}

// A blade slap: a short pulse once per blade passage, phase in cycles.
double slap(double phase) {
  const double f = phase - std::floor(phase);
  return std::exp(-f * 12.0);
}

Wave engine_loop() {
  const size_t n = static_cast<size_t>(kLoopLength * kSampleRate);
  const Wave rumble = looped_rumble(n, 0.05);
  Wave w(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double s = slap(kBladePassRate * t);
    w[i] = static_cast<float>(0.45 * s * std::sin(kTwoPi * kRotorTone * t) + 0.2 * std::sin(kTwoPi * 45.0 * t) +
                              0.8 * rumble[i] * (0.4 + s));
  }
  return w;
}

Wave turbine_loop() {
  const size_t n = static_cast<size_t>(kLoopLength * kSampleRate);
  Wave w(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double swell = 0.8 + 0.2 * std::sin(kTwoPi * 4.0 * t);
    w[i] = static_cast<float>(swell * (0.3 * std::sin(kTwoPi * kTurbineTone * t) +
                                       0.12 * std::sin(kTwoPi * 2 * kTurbineTone * t) +
                                       0.1 * std::sin(kTwoPi * 310.0 * t)));
  }
  return w;
}

// The rotor and turbine run from `from` to `to` of full speed over the length, loudness with them.
Wave spool(double length, double from, double to) {
  const size_t n = static_cast<size_t>(length * kSampleRate);
  const Wave rumble = looped_rumble(n, 0.05);
  Wave w(n);
  double blade_phase = 0.0, rotor_phase = 0.0, turbine_phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);
    const double speed = from + (to - from) * x * x * (3.0 - 2.0 * x);   // eased
    blade_phase += kBladePassRate * speed / kSampleRate;
    rotor_phase += kRotorTone * (0.3 + 0.7 * speed) / kSampleRate;
    turbine_phase += kTurbineTone * (0.15 + 0.85 * speed) / kSampleRate;
    const double s = slap(blade_phase);
    const double edge = std::min(1.0, std::min(x, 1.0 - x) * 40.0);   // no click at either end
    w[i] = static_cast<float>(edge * (0.2 + 0.8 * speed) *
                              (0.4 * s * std::sin(kTwoPi * rotor_phase) + 0.3 * std::sin(kTwoPi * turbine_phase) +
                               0.6 * rumble[i] * (0.3 + s)));
  }
  return w;
}

// A motor igniting: a dull thump under a roar that dies away.
Wave launch() {
  const size_t n = static_cast<size_t>(kLaunchLength * kSampleRate);
  Noise noise;
  Wave w(n);
  double y = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    y += 0.3 * (noise.next() - y);
    const double attack = std::min(1.0, t / 0.01);
    w[i] = static_cast<float>(attack * (0.9 * y * std::exp(-t * 2.5) + 0.5 * std::sin(kTwoPi * 60.0 * t) * std::exp(-t * 8.0)));
  }
  return w;
}

void normalise(Wave &w, float peak) {
  float m = 0.0f;
  for (float s : w) m = std::max(m, std::fabs(s));
  if (m > 0.0f)
    for (float &s : w) s *= peak / m;
}

bool write_wave(const std::filesystem::path &path, Wave w) {
  normalise(w, 0.9f);
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE *f = sf_open(path.string().c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "%s: %s\n", path.string().c_str(), sf_strerror(nullptr));
    return false;
  }
  const sf_count_t written = sf_write_float(f, w.data(), static_cast<sf_count_t>(w.size()));
  const bool ok = written == static_cast<sf_count_t>(w.size());
  if (!ok) std::fprintf(stderr, "%s: %s\n", path.string().c_str(), sf_strerror(f));
  sf_close(f);
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data dir>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / kSubdir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  bool ok = write_wave(dir / "Stryvel-Eng.wav", engine_loop());
  ok = write_wave(dir / "Stryvel-Eng2.wav", turbine_loop()) && ok;
  ok = write_wave(dir / "Stryvel-Start.wav", spool(kStartLength, 0.0, 1.0)) && ok;
  ok = write_wave(dir / "Stryvel-Stop.wav", spool(kStopLength, 1.0, 0.0)) && ok;
  ok = write_wave(dir / "Stryvel-Launch.wav", launch()) && ok;
  return ok ? 0 : 1;
}
