// A measurement, not a check (disabled; run it with --gtest_also_run_disabled_tests): the process's peak
// resident memory while a hostile server floods the link with small state frames that each unpack to a
// list of millions of zeros. Under the sanitizers, run with ASAN_OPTIONS=quarantine_size_mb=1 so that
// freed memory is not held back. DRAVIK_FLOOD_FRAMES and DRAVIK_FLOOD_ZEROS set the stream (40 frames of
// 2,000,000 zeros by default: 4 MiB of text and a 32 MiB list each, from 4 KiB on the wire); the pool is
// held to 4 workers so that the run stays within a shared machine's memory.
#include <QFile>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

#include "online/session_fixture.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::waitUntil;

std::size_t residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toULongLong();
  return 0;
}

class InboundMemoryMeasure : public test::SessionTest {};

TEST_F(InboundMemoryMeasure, DISABLED_PeakResidentMemoryDuringAFloodOfSwellingFrames) {
  const int frames = qEnvironmentVariableIsSet("DRAVIK_FLOOD_FRAMES")
                         ? qEnvironmentVariableIntValue("DRAVIK_FLOOD_FRAMES")
                         : 40;
  const std::size_t zeros = qEnvironmentVariableIsSet("DRAVIK_FLOOD_ZEROS")
                                ? static_cast<std::size_t>(qEnvironmentVariableIntValue("DRAVIK_FLOOD_ZEROS"))
                                : 2'000'000;
  std::string list(2 * zeros - 1, ',');
  for (std::size_t i = 0; i < list.size(); i += 2) list[i] = '0';
  const std::string frame = gzipCompress(R"({"op":"world","seq":2,"state":[)" + list + "]}");
  list = {};
  QThreadPool& pool = *QThreadPool::globalInstance();
  const int threads = pool.maxThreadCount();
  pool.setMaxThreadCount(4);
  withController();
  const std::size_t before = residentKiB();
  std::size_t peak = before;
  for (int i = 0; i < frames; ++i) server.sendBinary(frame);
  // Fifteen seconds of watching, as long as the stream's work takes on a slow machine.
  waitUntil(
      [&] {
        peak = std::max(peak, residentKiB());
        return false;
      },
      15'000);
  pool.setMaxThreadCount(threads);
  std::printf(
      "%d frames of %zu bytes (%zu zeros each): resident %zu MiB before, peak %zu MiB (+%zu MiB); "
      "link %s\n",
      frames, frame.size(), zeros, before >> 10, peak >> 10, (peak - before) >> 10,
      session->status() == LinkStatus::online ? "up" : "closed");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
