#pragma once
// One formula session for the graphs of a test program, as the program has one.

#include "expr/session.h"

namespace sumvelta::testing {

inline expr::Session& GraphSession() {
  static expr::Session session;
  return session;
}

}  // namespace sumvelta::testing
