/*
 * Writes a tree's short parts straight into the shared text and queues long lists and maps as
 * runs, whose entries jobs later write into separate strings. finish() splices those strings in at
 * their recorded offsets. The tree must stay unchanged until then.
 */
#include "model/json_text_jobs.h"

namespace dravik {

namespace {

// A run's first guess at its text: a real and its comma, grown when entries are bigger.
constexpr std::size_t kBytesPerEntry = 12;

}  // namespace

void TextSpread::value(const json::value& v) {
  if (v.is_object()) return value(v.get_object());
  if (v.is_array()) return value(v.get_array());
  text_.value(v);
}

void TextSpread::value(const json::object& object) {
  text_.put('{');
  if (object.size() >= kSpreadMapsFrom) {
    _leaveToJobs(nullptr, &object, object.size());
  } else {
    bool first = true;
    for (const auto& kv : object) {
      if (!first) text_.put(',');
      first = false;
      text_.key(kv.key());
      value(kv.value());
    }
  }
  text_.put('}');
}

void TextSpread::value(const json::array& list) {
  text_.put('[');
  if (list.size() >= kSpreadFrom) {
    _leaveToJobs(&list, nullptr, list.size());
  } else {
    bool first = true;
    for (const json::value& e : list) {
      if (!first) text_.put(',');
      first = false;
      value(e);
    }
  }
  text_.put(']');
}

void TextSpread::_leaveToJobs(const json::array* list, const json::object* object, std::size_t size) {
  // The offset just past the opening bracket, shared by all runs of this list or map. The text
  // only grows, so queued offsets never decrease, which the single splicing pass in finish()
  // relies on.
  const std::size_t at = text_.written().size();
  const std::size_t length = jobRunLength(size);
  for (std::size_t from = 0; from < size; from += length)
    runs_.push_back({at, list, object, from, std::min(size, from + length), {}});
}

std::string TextSpread::finish(const RunJobs& run) {
  const auto write = [this](std::size_t i) {
    Run& r = runs_[i];
    JsonText t(r.text, (r.to - r.from) * kBytesPerEntry);
    for (std::size_t j = r.from; j < r.to; ++j) {
      // j counts from the start of the whole list, so a run beginning at entry 50 opens with the
      // comma that joins it to the previous run.
      if (j) t.put(',');
      if (r.list) {
        t.value((*r.list)[j]);
      } else {
        const json::key_value_pair& kv = r.object->begin()[j];
        t.key(kv.key());
        t.value(kv.value());
      }
    }
    t.finish();
  };
  runEach(run, runs_.size(), write);
  const std::string_view shape = text_.written();
  std::size_t size = shape.size();
  for (const Run& r : runs_) size += r.text.size();
  std::string out;
  out.reserve(size);
  std::size_t done = 0;
  // With shape {"a":[]} and two runs at 6, the first copies {"a":[ before its text, the second
  // copies nothing, and ]} follows the loop.
  for (const Run& r : runs_) {
    out.append(shape.substr(done, r.at - done));
    out.append(r.text);
    done = r.at;
  }
  out.append(shape.substr(done));
  runs_.clear();
  return out;
}

}  // namespace dravik
