// The program's licence, the text of the LICENSE file it is built with.
#pragma once

const char* LicenceText();
