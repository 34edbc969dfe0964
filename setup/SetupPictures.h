#pragma once
// The drawing of the installer's pictures, run at build time by the tool
// setup_pictures, which saves them as the PNG files the installer carries.

#include "platform/gfx/Bitmap.h"
#include "setup/SetupResources.h"

gfx::Bitmap drawSetupPicture(SetupPicture picture);
