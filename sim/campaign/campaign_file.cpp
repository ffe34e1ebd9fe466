/*
 * Turns a TOML campaign file into a checked Campaign. read_campaign reads the file as one text,
 * parses it and hands the nodes to Reader, whose checks either return a usable value or throw
 * CampaignError with the file and line. The grid and random tables go through one shared template
 * that calls the Reader method for each entry. The checks here cover the form and range of the
 * input; whether a field fits a vessel of the scenario is left to the caller.
 */
#include "sim/campaign/campaign_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <toml++/toml.h>

#include "sim/scenario/overrides.h"

namespace sim {
namespace campaign {
namespace {

namespace fs = std::filesystem;

// Caps the count of a "start:stop:count" range before its values are built. A written-out list is
// not measured against it; the total of runs is checked at the end of read_campaign.
const long kMaxGridValues = 1000000;
const double kMaxTimeLimit = 7 * 24 * 3600.0;   // [s wall]

const int kRangeDigits = 12;   // significant digits a range's steps are rounded to

// A range's step as the decimal it stands for: 0.1:1:10 gives 0.3, not 0.30000000000000004.
double decimal(double v) {
  // Twelve digits with sign, point and exponent fit well within 40 characters, so the result of
  // to_chars is used without an error check.
  char buf[40];
  const auto w = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, kRangeDigits);
  // from_chars leaves its target alone when it fails, so starting from v means the unrounded value
  // comes back in that case.
  double back = v;
  std::from_chars(buf, w.ptr, back);
  return back;
}

// Holds nothing but the file name for its messages. The nodes it is given belong to the parsed
// root table, which has to outlive the calls.
class Reader {
 public:
  Reader(const std::string &file) : file_(file) {}

  [[noreturn]] void fail(const toml::node *at, const std::string &what) const {
    const int line = at ? static_cast<int>(at->source().begin.line) : 1;
    throw CampaignError(file_ + ":" + std::to_string(line) + ": " + what);
  }

  double number(const toml::node &n, const std::string &key) const {
    // TOML allows inf and nan, which isfinite refuses here. is_number turns away values of another
    // type, whatever the conversion would accept, while a whole number such as 120 still passes.
    if (auto v = n.value<double>(); v && n.is_number() && std::isfinite(*v)) return *v;
    fail(&n, "'" + key + "' must be a finite number");
  }

  // The fallback is returned unchecked, which lets callers pass -1 as "not given" even though a
  // written value must be above zero.
  double positive(const toml::table &t, const char *key, double fallback) const {
    const toml::node *n = t.get(key);
    if (!n) return fallback;
    const double v = number(*n, key);
    if (v <= 0) fail(n, std::string("'") + key + "' must be > 0");
    return v;
  }

  std::string text(const toml::node &n, const std::string &key) const {
    if (auto v = n.value<std::string>(); v && n.is_string() && !v->empty()) return *v;
    fail(&n, "'" + key + "' must be a non-empty string");
  }

  std::vector<double> numbers(const toml::node &n, const std::string &key, size_t count) const {
    const toml::array *a = n.as_array();
    if (!a || a->size() != count) fail(&n, "'" + key + "' must be a list of " + std::to_string(count) + " numbers");
    std::vector<double> out;
    for (const toml::node &x : *a) out.push_back(number(x, key));
    return out;
  }

  // "Vessel.field" or a list of them; each must read as an override.
  std::vector<std::string> fields(const toml::table &t) const {
    const toml::node *n = t.get("set");
    if (!n) fail(&t, "missing 'set' (a field such as \"Tavrin.fuel\")");
    std::vector<std::string> out;
    if (const toml::array *a = n->as_array()) {
      for (const toml::node &x : *a) out.push_back(text(x, "set"));
    } else {
      out.push_back(text(*n, "set"));
    }
    if (out.empty()) fail(n, "'set' names no field");
    for (const std::string &f : out) {
      try {
        // The "=0" only completes the syntax: "Tavrin.fuel" is tried as "Tavrin.fuel=0" and the
        // parsed override is thrown away.
        scenario::parse_override(f + "=0");
      } catch (const scenario::OverrideError &e) {
        fail(n, e.what());
      }
    }
    return out;
  }

  // Makes a misspelt key an error; otherwise it would be ignored and the default would silently
  // apply.
  void only(const toml::table &t, const std::set<std::string> &keys) const {
    for (auto &&[k, v] : t)
      if (!keys.count(std::string(k.str()))) fail(&v, "unknown key '" + std::string(k.str()) + "'");
  }

  GridAxis grid_axis(const toml::table &t) const {
    only(t, {"set", "values"});
    GridAxis g;
    // The table's line is kept in the axis, because a field that does not fit the scenario is
    // found only later and is then reported at this line.
    g.line = static_cast<int>(t.source().begin.line);
    g.fields = fields(t);
    const toml::node *n = t.get("values");
    if (!n) fail(&t, "missing 'values' (a list, or \"start:stop:count\")");
    if (const toml::array *a = n->as_array()) {
      for (const toml::node &x : *a) g.values.push_back(number(x, "values"));
    } else if (n->is_string()) {
      g.values = range(*n, *n->value<std::string>());
    } else {
      fail(n, "'values' must be a list of numbers or \"start:stop:count\"");
    }
    if (g.values.empty()) fail(n, "'values' is empty");
    return g;
  }

  std::vector<double> range(const toml::node &n, const std::string &s) const {
    double start = 0, stop = 0;
    long count = 0;
    char tail = 0;
    std::istringstream in(s);
    // The classic locale keeps the point as decimal separator, whatever locale the program runs
    // in.
    in.imbue(std::locale::classic());
    char c1 = 0, c2 = 0;
    // Blanks between the parts are accepted, as >> skips them. The extra read into tail has to
    // fail: it catches leftovers such as the "x" in "0:1:5x".
    if (!(in >> start >> c1 >> stop >> c2 >> count) || c1 != ':' || c2 != ':' || (in >> tail) || !std::isfinite(start) ||
        !std::isfinite(stop))
      fail(&n, "'" + s + "' is no range: expected \"start:stop:count\"");
    if (count < 1 || count > kMaxGridValues) fail(&n, "a range's count must be 1.." + std::to_string(kMaxGridValues));
    std::vector<double> v;
    for (long i = 0; i < count; ++i) {
      // Both ends belong to the range: 0:1:5 gives 0, 0.25, 0.5, 0.75 and 1, and a stop below
      // start counts downwards. A count of 1 gives start alone and avoids dividing by zero.
      const double t = count == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(count - 1);
      v.push_back(decimal(start + (stop - start) * t));
    }
    return v;
  }

  Dispersion dispersion(const toml::table &t) const {
    only(t, {"set", "uniform", "normal", "bounds"});
    Dispersion d;
    d.line = static_cast<int>(t.source().begin.line);
    d.fields = fields(t);
    const toml::node *u = t.get("uniform"), *n = t.get("normal"), *b = t.get("bounds");
    // The two sides are equal when both keys are given or neither is, so exactly one gets past
    // this line.
    if ((u != nullptr) == (n != nullptr)) fail(&t, "give one of 'uniform = [lo, hi]' and 'normal = [mean, sd]'");
    if (u) {
      if (b) fail(b, "'bounds' goes with 'normal'; a uniform draw is bounded by its own [lo, hi]");
      const auto v = numbers(*u, "uniform", 2);
      if (!(v[0] < v[1])) fail(u, "'uniform' needs lo < hi");
      d.a = v[0];
      d.b = v[1];
      // A uniform draw leaves normal false and lo and hi at 0; its limits are in a and b.
      return d;
    }
    const auto v = numbers(*n, "normal", 2);
    if (!(v[1] > 0)) fail(n, "a normal draw's standard deviation must be > 0");
    if (!b) fail(n, "a normal draw needs 'bounds = [lo, hi]'");
    const auto lim = numbers(*b, "bounds", 2);
    // The limits are inclusive: a mean of 5 passes with [5, 9] and fails with [6, 9].
    if (!(lim[0] <= v[0] && v[0] <= lim[1])) fail(b, "'bounds' must hold the mean");
    d.normal = true;
    d.a = v[0];
    d.b = v[1];
    d.lo = lim[0];
    d.hi = lim[1];
    return d;
  }

  // Reads an array of tables by calling the given Reader method on each, in file order. An absent
  // key gives an empty list, while a single [grid] table is refused because it is not an array.
  template <class Item>
  std::vector<Item> tables(const toml::table &root, const char *key, Item (Reader::*item)(const toml::table &) const) const {
    std::vector<Item> out;
    const toml::node *n = root.get(key);
    if (!n) return out;
    const toml::array *a = n->as_array();
    if (!a) fail(n, std::string("'") + key + "' must be tables: write [[" + key + "]]");
    for (const toml::node &x : *a) {
      // An inline array can hold plain values, as in grid = [1, 2], so each element is checked
      // before as_table() is dereferenced.
      if (!x.is_table()) fail(&x, std::string("'") + key + "' must be tables: write [[" + key + "]]");
      out.push_back((this->*item)(*x.as_table()));
    }
    return out;
  }

 private:
  std::string file_;
};

std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CampaignError(path + ":0: cannot read the campaign file");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A scenario named by a path is found beside the campaign file; a bare name may be ready-made.
std::string scenario_path(const std::string &campaign_file, const std::string &given) {
  if (fs::path(given).is_absolute()) return given;
  const fs::path beside = fs::path(campaign_file).parent_path() / given;
  std::error_code ec;
  // A file beside the campaign file wins over a ready-made scenario of the same name. An error
  // while looking counts as "not there", and the name goes on as given.
  if (fs::exists(beside, ec)) return fs::absolute(beside, ec).string();
  return given;
}

}  // namespace

Campaign read_campaign(const std::string &path) {
  Campaign c;
  c.file = path;
  c.name = fs::path(path).stem().string();
  c.text = read_text(path);
  toml::table root;
  try {
    root = toml::parse(c.text, path);
  } catch (const toml::parse_error &e) {
    throw CampaignError(path + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description()));
  }
  const Reader r(path);
  r.only(root, {"scenario", "until", "frame_rate", "interval", "seed", "count", "time_limit", "figures", "grid",
                "random", "run_reports"});
  const toml::node *s = root.get("scenario");
  if (!s) r.fail(nullptr, "missing 'scenario' (a scenario file or a ready-made name)");
  c.scenario = scenario_path(path, r.text(*s, "scenario"));
  c.scenario_line = static_cast<int>(s->source().begin.line);
  // -1 stays in the Campaign when the key is absent and means the program's default. time_limit
  // falls back to the value the struct already holds.
  c.until = r.positive(root, "until", -1);
  c.frame_rate = r.positive(root, "frame_rate", -1);
  c.interval = r.positive(root, "interval", -1);
  c.time_limit = r.positive(root, "time_limit", c.time_limit);
  if (c.time_limit > kMaxTimeLimit) r.fail(root.get("time_limit"), "'time_limit' is more than a week");
  if (const toml::node *n = root.get("seed")) {
    const auto v = n->value<int64_t>();
    // The type test comes first, so v is dereferenced only for an integer, where it is known to
    // hold a value.
    if (!n->is_integer() || *v < 0) r.fail(n, "'seed' must be a whole number >= 0");
    c.seed = static_cast<unsigned long long>(*v);
  }
  if (const toml::node *n = root.get("count")) {
    const auto v = n->value<int64_t>();
    if (!n->is_integer() || *v < 1 || *v > kMaxRuns) r.fail(n, "'count' must be a whole number 1.." + std::to_string(kMaxRuns));
    c.count = static_cast<long>(*v);
  }
  if (const toml::node *n = root.get("figures")) {
    const toml::array *a = n->as_array();
    if (!a) r.fail(n, "'figures' must be a list such as [\"Tavrin.max_altitude_m\"]");
    for (const toml::node &x : *a) {
      const std::string f = r.text(x, "figures");
      // Only the form is checked. The dot matters to the report, which splits the figure there
      // into vessel and name.
      if (f.find('.') == std::string::npos) r.fail(&x, "'" + f + "': expected <vessel>.<figure>");
      c.figures.push_back(f);
    }
  }
  if (const toml::node *n = root.get("run_reports")) {
    const std::string v = r.text(*n, "run_reports");
    if (v == "failed") c.run_reports = Campaign::Reports::failed;
    else if (v == "all") c.run_reports = Campaign::Reports::all;
    else if (v == "none") c.run_reports = Campaign::Reports::none;
    else r.fail(n, "'run_reports' must be \"failed\", \"all\" or \"none\"");
  }
  c.grid = r.tables(root, "grid", &Reader::grid_axis);
  c.random = r.tables(root, "random", &Reader::dispersion);
  // Multiplied as double because the product could overflow a long: two grids of 1000000 values
  // with a count of 100000000 make 1e20. A count of 10 with grids of 5 and 4 values makes 200
  // runs.
  double runs = static_cast<double>(c.count);
  for (const GridAxis &g : c.grid) runs *= static_cast<double>(g.values.size());
  if (runs > kMaxRuns) r.fail(nullptr, "the grids and count make more than " + std::to_string(kMaxRuns) + " runs");
  return c;
}

}  // namespace campaign
}  // namespace sim
