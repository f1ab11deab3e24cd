// Reading a journal file as a crash may leave it: whole records in order, a
// cut last one dropped, an unreadable one stopping the reading.

#include <gtest/gtest.h>

#include <fstream>

#include "command_journal.h"
#include "test_server.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

TEST(CommandJournalRead, KeepsWholeRecordsAndDropsACutLastOne) {
  // A bad last record sets torn and is dropped quietly; a bad record with another after it sets
  // failed instead, and only the records before it are returned. In no case here are both set.
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t records;
    bool torn;
    bool failed;
  };
  const std::vector<Case> cases{
      {"empty", "", 0, false, false},
      {"whole records", "{\"n\":0,\"day\":3}\n{\"n\":1,\"day\":4}\n", 2, false, false},
      {"a last record cut mid-way", "{\"n\":0,\"day\":3}\n{\"n\":1,\"da", 1, true, false},
      {"a last line cut before its end", "{\"n\":0,\"day\":3}\n{\"n\":1,\"day\":\n", 1, true, false},
      {"an unreadable record before others", "{\"n\":0}\n#garbage\n{\"n\":2}\n", 1, false, true},
      {"a line that is not an object", "[1,2]\n{\"n\":1}\n", 0, false, true},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = folder.path() / "journal-1.log";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the read. Truncating matters because the cases share one file name.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    const CommandJournal::Read read = CommandJournal::read(file);
    EXPECT_EQ(read.records.size(), c.records);
    EXPECT_EQ(read.torn, c.torn);
    EXPECT_EQ(!read.failure.empty(), c.failed) << read.failure;
    // Since n counts from 0 in the inputs, matching it to the index proves that no record was
    // skipped or reordered.
    for (std::size_t i = 0; i < read.records.size(); ++i)
      EXPECT_EQ(read.records[i].at("n").as_int64(), static_cast<std::int64_t>(i));
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
