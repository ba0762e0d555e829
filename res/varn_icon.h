// The program icon "varn": an eye on a teal tile, 44 x 44 pixels with alpha.
#pragma once

#include <wx/icon.h>
#include <wx/image.h>

wxImage VarnImage();
wxIcon VarnIcon();
// Makes the icon the one of every window that sets none itself, such as the message
// boxes and the about box the toolkit makes.
void UseVarnIconForEveryWindow();
