#pragma once
// The main of a benchmark of client code: Qt objects need an application,
// here an offscreen one: the core application, or QApplication for a bench
// that makes widgets. atEnd runs after the benchmarks, while the application
// still stands (a controller it owns must go first).

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <functional>

namespace dravik {

template <class Application = QCoreApplication>
int runQtBenchmarks(int argc, char** argv, const std::function<void()>& atEnd = {}) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (atEnd) atEnd();
  benchmark::Shutdown();
  return 0;
}

}  // namespace dravik
