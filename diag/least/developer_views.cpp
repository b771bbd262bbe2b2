// Least developer views: see the header.
#include "diag/least/developer_views.h"

#include "diag/service/alt_screens.h"

char view_text_buf[VIEW_TEXT_SIZE];

namespace {

constexpr int VIEW_COUNT = 17;

view_rec views[VIEW_COUNT] = {
    {nullptr, nullptr, "", {"", "", ""}, 0, 1, 3, 3, {207, 208, 209}, {1, 1, 1}},
};

}  // namespace

view_rec* View_of(int number)
{
    if (number < 1 || number > mem_par_len || number > VIEW_COUNT) return nullptr;
    view_rec* v = &views[number - 1];
    // Views without a function yet give their whole (empty) text.
    if (number != MEMORY_VIEW && v->type == 0) v->type = VIEW_WHOLE_TEXT;
    return v;
}
