// English texts of the connection-notice phrases 3313-3320.
#include "Mmi/interim/phrase_interim.h"

namespace {

constexpr uint16_t LAST_PHRASE_ID = 3533;
constexpr uint16_t FIRST_NOTICE = 3313;

// Reasons 101-107 of a connection notice, then the text for any other reason.
const char* const notice_phrases[] = {
    "No available connections on QR7-MV430",
    "We are not connected",
    "This QRA 47 is already connected to the QR7-MV430",
    "Version Incompatibility",
    "Connection to QR7-MV430 has been lost",
    "Connection to QRA 47 has been lost",
    "Error while retrieving database from QR7-MV430",
    "Communication error occurred:  #",
};
constexpr int NOTICE_COUNT = int(sizeof notice_phrases / sizeof notice_phrases[0]);

}  // namespace

const char* Get_phrase(uint16_t id)
{
    if (id == 0 || id > LAST_PHRASE_ID) return "?";
    if (id >= FIRST_NOTICE && id < FIRST_NOTICE + NOTICE_COUNT) return notice_phrases[id - FIRST_NOTICE];
    return "";
}
