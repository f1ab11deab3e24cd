#include "model/records_ahead.h"

namespace dravik {

void readAhead(const RunJobs& run, std::initializer_list<ListAhead*> lists) {
  // Job i of the whole set is job i - starts[k] of list k, the last list
  // whose start is at or before i (an empty list shares the next one's start).
  std::vector<std::size_t> starts;
  std::size_t count = 0;
  for (const ListAhead* list : lists) {
    starts.push_back(count);
    count += list->jobCount();
  }
  if (count == 0) return;
  run(count, [&](std::size_t i) {
    std::size_t k = starts.size() - 1;
    while (starts[k] > i) --k;
    (*(lists.begin() + k))->runJob(i - starts[k]);
  });
}

}  // namespace dravik
