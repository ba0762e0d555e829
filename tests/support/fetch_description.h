// A download's result as one line, for tests that compare many of them at once.
#pragma once

#include <string>

#include "net/fetch_result.h"

// The page text, or "! " and the failure's name, with its number and word where it
// has them: "! client error 404", "! unknown scheme htp".
std::string Describe(const FetchResult& result);
