// The benchmarks' sites that must fail at once use the tests' closed port.
#pragma once

#include "tests/support/closed_port.h"
