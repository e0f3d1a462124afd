#include "platform/BitmapFile.h"

#include <gtest/gtest.h>

TEST(LoadBitmapFile, MissingFileGivesNullImage) { EXPECT_TRUE(LoadBitmapFile("/nonexistent.bmp").isNull()); }
