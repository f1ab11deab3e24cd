#pragma once
// A Navigator that opens nothing: it keeps every request, so a test can read
// what a panel asked to open and complete the request by hand.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ui/navigator.h"

namespace dravik::test {

class RecordingNavigator final : public Navigator {
 public:
  RecordingNavigator() { Navigator::install(this); }
  ~RecordingNavigator() override { Navigator::install(nullptr); }

  std::vector<Request> requests;

  /// The entry of the last request, which must be an E.
  template <class E>
  const E& last() const {
    EXPECT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().name, E::name);
    return std::any_cast<const E&>(requests.back().entry);
  }

  /// Completes request `index`, an E, with `value` (nothing for an entry that only opens).
  template <class E, class... Value>
  void complete(std::size_t index, Value&&... value) {
    auto done = std::any_cast<NavDone<E>>(requests.at(index).done);
    if (done) done(std::forward<Value>(value)...);
  }

 protected:
  void dispatch(Request request) override { requests.push_back(std::move(request)); }
};

}  // namespace dravik::test
