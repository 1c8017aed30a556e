/*
 * Fails unless the embedded bold font holds more than 100,000 bytes.
 */
#include <gtest/gtest.h>

#include "resources/embedded_files.h"

TEST(Build, FontIsEmbedded) { EXPECT_GT(lumora::EmbeddedFile("fonts/DejaVuSansCondensed-Bold.ttf").size(), 100000u); }
