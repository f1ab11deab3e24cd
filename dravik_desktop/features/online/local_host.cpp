/*
 * Remembers the most recently constructed host in one file-wide pointer until that host is
 * destroyed.
 */
#include "features/online/local_host.h"

namespace dravik {
namespace {

LocalHost* gRunning = nullptr;

}  // namespace

LocalHost::LocalHost() {
  gRunning = this;
}

LocalHost::~LocalHost() {
  if (gRunning == this) gRunning = nullptr;
}

LocalHost* LocalHost::running() {
  return gRunning;
}

}  // namespace dravik
