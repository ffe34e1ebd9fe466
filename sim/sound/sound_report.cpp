#include "sound_report.h"

#include <cstdio>
#include <string>
#include <unordered_set>

namespace obsound {

namespace {

LogCallback g_log = nullptr;
std::unordered_set<std::string> g_reported;  // grows only with distinct bad files, which are few

void Send(const char *msg) {
  if (g_log != nullptr) {
    g_log(msg);
  } else {
    std::fprintf(stderr, "%s\n", msg);
  }
}

}  // namespace

void SetLogCallback(LogCallback cb) { g_log = cb; }

void ReportOnce(const char *key, const char *msg) {
  try {
    if (!g_reported.insert(key).second) return;
  } catch (...) {
    // Out of memory: better to repeat a report than to lose it.
  }
  Send(msg);
}

void ForgetReports() { g_reported.clear(); }

}  // namespace obsound
