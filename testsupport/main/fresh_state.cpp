// Linked into every firmware test executable: the state a test leaves in the process that no
// fixture owns is put back before the next test starts, so that a test passes the same whether
// it runs alone (as CTest runs it) or after the others of its executable.
#include <gtest/gtest.h>

#include <cstring>

#include "Database/engine_types.h"
#include "network/link_task.h"
#include "network/rlm_access.h"

namespace {

class Fresh_state : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // Change hooks a test attached by hand or through a start of the database.
        std::memset(db_change_hook_override, 0, sizeof db_change_hook_override);
        // Logins of the remote data interface.
        Rlm_access_reset();
        // The unit connection this unit answers as: a database upload to a gateway moves it to
        // the slot the gateway gave; a controller starts as connection 1.
        this_uconn = 1;
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Fresh_state);
    return true;
}();

}  // namespace
