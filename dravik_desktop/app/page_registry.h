#pragma once
// Every page and shared frame of the client, each with a builder, so one test
// can build them all and check what all of them must keep.

#include <QWidget>

#include <functional>
#include <vector>

namespace dravik {

struct PageEntry {
  const char* name;
  std::function<QWidget*(QWidget* parent)> build;
};

const std::vector<PageEntry>& pageRegistry();

}  // namespace dravik
