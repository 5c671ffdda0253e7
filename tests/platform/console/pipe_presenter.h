// A test's presenter writing into a pipe: a test console (ConsoleOpenForTest)
// whose frames, once a terminal type is opened on fds_[1], are read back
// from the pipe's non-blocking end.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/console/console_internal.h"

class PipePresenter : public ::testing::Test {
 protected:
  void SetUp() override {
    ConsoleOpenForTest();
    ASSERT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    TermCloseForTest();
    close(fds_[0]);
    close(fds_[1]);
  }

  // Every byte written to the pipe and not yet read.
  std::string Drain() {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    return out;
  }

  // Presents what changed and returns the frame.
  std::string Frame() {
    ConsolePresent();
    return Drain();
  }

  int fds_[2] = {-1, -1};
};
