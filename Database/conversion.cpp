// The least form of the conversion after a load: the rename list by source version and the
// marks of the old point references; the value conversions themselves are not part of it.
#include "Database/conversion.h"

#include "Database/pdef.h"
#include "Database/transfer.h"
#include "kernel/system.h"

namespace {

bool Acts(const xfer_ctx* ctx) { return unit_type == UNIT_CONTROLLER || ctx->forward; }

// Point-reference records that databases up to version 1010 stored in the old encoding, as
// inclusive ranges.
constexpr uint16_t old_point_refs[][2] = {
    {1455, 1456}, {1768, 1768}, {1772, 1772}, {1796, 1801}, {1803, 1804}, {1807, 1811},
    {1813, 1815}, {1817, 1817}, {1819, 1819}, {1821, 1821}, {1823, 1823}, {1825, 1825},
    {1827, 1827}, {1829, 1829}, {1831, 1831}, {1833, 1833}, {1835, 1862}, {1864, 1864},
    {1866, 1866}, {1868, 1868}, {1870, 1874}, {1876, 1876}, {1878, 1878}, {1880, 1880},
    {1882, 1882}, {1884, 1884}, {1886, 1889}, {1891, 1891}, {1895, 1895}, {1897, 1897},
    {1899, 1899}, {1901, 1901}, {1903, 1903}, {1907, 1907}, {1909, 1911}, {1913, 1913},
    {1915, 1915}, {1917, 1917}, {1920, 1924}, {2050, 2050}, {2204, 2204}, {2217, 2217},
    {2224, 2224}, {2257, 2257}, {3133, 3133}, {3500, 3500}, {3890, 3896}, {3898, 3898},
    {3901, 3903}, {3906, 3908}, {3910, 3920}, {3922, 3922}, {3926, 3926}, {3952, 3953},
    {3957, 3958}, {3960, 3960}, {3962, 3962}, {3968, 3968}, {3970, 3970}, {3972, 3972},
    {3974, 3976}, {3980, 3981}, {3990, 3990}, {3992, 3992}, {3994, 3994}, {4038, 4038},
    {4092, 4092}, {4101, 4105}, {4107, 4107}, {4109, 4109}, {4111, 4111}, {5040, 5042},
    {5044, 5044}, {5054, 5057}, {5068, 5068}, {5072, 5072}, {5502, 5502}, {5512, 5512},
    {5522, 5522}, {5532, 5532}, {5613, 5613}, {7161, 7162}, {7173, 7174}, {7176, 7177},
};

}  // namespace

void Db_xfer_add_rename(xfer_ctx* ctx, int old_pnum, int new_pnum)
{
    if (!ctx || !Acts(ctx) || ctx->rename_count >= XFER_MAX_RENAMES) return;
    int at = 0;
    while (at < ctx->rename_count && ctx->renames[at][0] < old_pnum) ++at;
    if (at < ctx->rename_count && ctx->renames[at][0] == old_pnum) return;
    for (int i = ctx->rename_count; i > at; --i) {
        ctx->renames[i][0] = ctx->renames[i - 1][0];
        ctx->renames[i][1] = ctx->renames[i - 1][1];
    }
    ctx->renames[at][0] = uint16_t(old_pnum);
    ctx->renames[at][1] = uint16_t(new_pnum);
    ++ctx->rename_count;
    ctx->renames[ctx->rename_count][0] = 0;
    ctx->renames[ctx->rename_count][1] = 0;
}

void Db_xfer_old_renames(xfer_ctx* ctx)
{
    if (!ctx || !Acts(ctx)) return;
    const int32_t v = ctx->version;
    if (v <= 540) {
        Db_xfer_add_rename(ctx, 5002, 0);
        Db_xfer_add_rename(ctx, 5003, 0);
        Db_xfer_add_rename(ctx, 5010, 0);
    }
    if (v < 700) Db_xfer_add_rename(ctx, 4762, 4700);
    if (v < 743) Db_xfer_add_rename(ctx, 1908, 5054);
    if (v < 744) {
        static const uint16_t pairs[][2] = {{6545, 5561}, {6550, 5562}, {6553, 5563},
                                            {6546, 5564}, {6547, 5565}, {6548, 5566},
                                            {6549, 5567}, {6580, 5581}, {6581, 5582}};
        for (const auto& p : pairs) Db_xfer_add_rename(ctx, p[0], p[1]);
    }
    if (v < 780) Db_xfer_add_rename(ctx, 4880, 0);
    if (v <= 1010) {
        for (const auto& r : old_point_refs) {
            for (int p = r[0]; p <= r[1]; ++p) {
                const int pidx = Db_pidx(p);
                if (pidx >= 0) ctx->selection[pidx] = 1;
            }
        }
    }
}

void Db_convert_after_load(xfer_ctx*) {}

void Bp_convert_old_number(int, uint16_t*) {}
void Bp_shift_old_number(int, uint16_t*) {}
