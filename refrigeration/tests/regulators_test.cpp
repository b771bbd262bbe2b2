/*
 * Checks that a record passed through Init_regulator reports zero stages.
 */
#include <gtest/gtest.h>

#include "refrigeration/regulators.h"

TEST(Regulator, InitialisesItsRecord)
{
    regulator r;
    Init_regulator(&r);
    EXPECT_EQ(r.stages, 0);
}
