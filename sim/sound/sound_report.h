// Problems the add-on tells the host about, each once.
#pragma once

namespace obsound {

typedef void (*LogCallback)(const char *msg);

void SetLogCallback(LogCallback cb);

// Sends msg to the host unless a problem with the same key has been reported since the last
// ForgetReports. The key is the path (or the refused name) the problem is about.
void ReportOnce(const char *key, const char *msg);

void ForgetReports();

}  // namespace obsound
