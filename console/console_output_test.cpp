/*
 * Checks ConsoleOutput against a real pipe and against a string sink. The pipe tests write at one
 * end and drain the other between steps, so most of them see when bytes go out as well as which
 * bytes. The fixture opens a fresh pipe for each test and closes both ends afterwards.
 */
#include "console/console_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace handodds {
namespace {

// Reads what is waiting in a non-blocking pipe.
std::string drain(int fd) {
  std::string bytes;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, n);
  return bytes;
}

class PipeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    // The writing end stays open in this process, so a blocking read in drain() would hang once
    // the pipe was empty.
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  int fds_[2];
};

TEST_F(PipeTest, LineFeedsBecomeCarriageReturnLineFeed) {
  {
    ConsoleOutput out(fds_[1], true);
    out.write("a\nb\n\n");
  }
  EXPECT_EQ(drain(fds_[0]), "a\r\nb\r\n\r\n");
}

TEST_F(PipeTest, UnbufferedWritesEachTextAtOnce) {
  ConsoleOutput out(fds_[1], true);
  out.write("question:");
  EXPECT_EQ(drain(fds_[0]), "question:");
}

TEST_F(PipeTest, BufferedHoldsUntilABlockIsFull) {
  ConsoleOutput out(fds_[1], false);
  out.write(std::string(500, 'x'));
  EXPECT_EQ(drain(fds_[0]), "");
  out.write("\n\n\n\n\n\n");  // 512 bytes once translated
  EXPECT_EQ(drain(fds_[0]).size(), 512u);
  out.write("tail");
  EXPECT_EQ(drain(fds_[0]), "");
  out.flush();
  EXPECT_EQ(drain(fds_[0]), "tail");
}

TEST_F(PipeTest, WritesToAClosedReaderAreIgnored) {
  close(fds_[0]);
  // TearDown() closes fds_[0] again, so the slot needs an open descriptor of its own.
  fds_[0] = open("/dev/null", O_RDONLY);
  signal(SIGPIPE, SIG_IGN);
  ConsoleOutput out(fds_[1], true);
  out.write("nobody reads this\n");  // must neither crash nor throw
}

TEST(ConsoleOutputTest, SinkGetsTheTranslatedBytes) {
  std::string sink;
  {
    // Too short to fill a block, the text reaches the sink when the destructor flushes, hence the
    // inner scope.
    ConsoleOutput out(&sink);
    out.write("x\ny");
  }
  EXPECT_EQ(sink, "x\r\ny");
}

}  // namespace
}  // namespace handodds
