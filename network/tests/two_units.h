// Two units in one process: a controller (unit 3) and its gateway (unit 103), each with its
// own database, unit globals, link state and device file folder. What a unit sends to the
// other leaves through the shell's link service as a link record, and Pump delivers the
// records in order through the same receive path the hub uses, switching the process to the
// receiving unit first. Files live in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Database/pdef.h"
#include "flash/file_layer.h"
#include "history/hist_store.h"
#include "network/db_upload.h"
#include "network/file_ops.h"
#include "network/tests/link_fixture.h"
#include "text/phrases.h"

namespace link_test {

namespace fs = std::filesystem;

struct wire_record {
    int from, to;
    uint16_t code;
    uint8_t seq;
    std::vector<uint8_t> record;
};

inline std::vector<wire_record>& Wires()
{
    static std::vector<wire_record> wires;
    return wires;
}

inline std::vector<int>& Percents()
{
    static std::vector<int> p;
    return p;
}

inline void Record_wire(task_msg* msg, int task_id)
{
    uint8_t record[LINK_RECORD_MAX];
    const int n = Link_record_from_message(msg, record);
    if (n > 0)
        Wires().push_back({this_unit_addr, Msg_dst(msg) >> 8, Msg_code(msg), Msg_seq(msg),
                           std::vector<uint8_t>(record, record + n)});
    Record_send(msg, task_id);
}

// What belongs to one unit of the process.
struct unit_state {
    std::vector<uint8_t> image, work;
    int type = 0, addr = 0;
    uint8_t uconn = 0;
    bool ok = false;
    dbif_state link{};
    gateway_load_state load{0, BLOCK_IDLE, 0, 0, 0};
    file_op_state fop{false, -1, -1, "", "", "", "", -1, false, false, false, 0, 0, 0};
    char files[DEVICE_FILE_DIR_SIZE] = "";
};

class Two_units : public Link_fixture {
protected:
    static constexpr int GATEWAY = 103;

    void SetUp() override
    {
        Link_fixture::SetUp();
        old_cwd = fs::current_path();
        char tmpl[] = "/tmp/win38_units_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        top = tmpl;
        fs::create_directories(top / "run" / "38" / "ctl");
        fs::create_directories(top / "run" / "38" / "gw");
        fs::current_path(top / "run" / "38");
        std::strcpy(szDbPath, ".\\");
        Hist_file_names();
        fresh_image.assign(db_image, db_image + sizeof db_image);
        fresh_work.assign(db_work_area, db_work_area + sizeof db_work_area);

        Start_unit(UNIT_CONTROLLER, CONTROLLER);
        put_u32le(fresh_image.data() + IMG_VERSION, uint32_t(IMG_VERSION_CURRENT));
        ok_to_access_db = true;
        Shell_services s{};
        s.vprint = kernel_test::Capture_vprint;
        s.send_via_dde = Record_wire;
        s.shutdown_shell = [] { ++Shutdowns(); };
        s.send_dde_pct = [](uint8_t pct) { Percents().push_back(pct); };
        Install_shell_services(s);
        Wires().clear();
        Percents().clear();
        std::strcpy(device_file_dir, ".\\ctl\\");
        Save(units[0]);

        // The gateway: a fresh database, its own link state, no timers of its own.
        units[1].image = fresh_image;
        units[1].work = fresh_work;
        units[1].type = UNIT_GATEWAY;
        units[1].addr = GATEWAY;
        units[1].link = dbif_state{};
        units[1].link.expected_block = units[1].link.last_block = BLOCK_IDLE;
        units[1].link.link_timer = units[1].link.flush_timer = -1;
        for (int32_t& d : units[1].link.deadline) d = DEADLINE_DISABLED;
        units[1].ok = true;
        std::strcpy(units[1].files, ".\\gw\\");
        current = 0;
    }

    void TearDown() override
    {
        Switch_to(CONTROLLER);
        Reset_file_op();
        Drop_database_copy();
        fs::current_path(old_cwd);
        fs::remove_all(top);
        Link_fixture::TearDown();
    }

    void Save(unit_state& u)
    {
        u.image.assign(db_image, db_image + sizeof db_image);
        u.work.assign(db_work_area, db_work_area + sizeof db_work_area);
        u.type = unit_type;
        u.addr = this_unit_addr;
        u.uconn = this_uconn;
        u.ok = ok_to_access_db;
        u.link = dbif;
        u.load = gw_load;
        u.fop = file_op;
        std::strcpy(u.files, device_file_dir);
    }

    void Load(const unit_state& u)
    {
        std::memcpy(db_image, u.image.data(), sizeof db_image);
        std::memcpy(db_work_area, u.work.data(), sizeof db_work_area);
        unit_type = u.type;
        this_unit_addr = u.addr;
        this_38_addr = CONTROLLER;
        this_38_connport = 0;
        this_uconn = u.uconn;
        ok_to_access_db = u.ok;
        dbif = u.link;
        gw_load = u.load;
        file_op = u.fop;
        std::strcpy(device_file_dir, u.files);
    }

    // Makes the process the unit addr (3 or 103).
    void Switch_to(int addr)
    {
        const int want = addr == CONTROLLER ? 0 : 1;
        if (want == current) return;
        Save(units[current]);
        Load(units[want]);
        current = want;
    }

    // Delivers every record sent between the two units, in order, until none is left or
    // `keep` refuses one (it and all after it stay undelivered). Returns the records delivered.
    int Pump(const std::function<bool(const wire_record&)>& keep = nullptr)
    {
        int n = 0;
        for (; next_wire < Wires().size() && n < 5000; ++next_wire) {
            const wire_record w = Wires()[next_wire];
            if (w.to != CONTROLLER && w.to != GATEWAY) continue;
            if (w.from == w.to) continue;
            if (keep && !keep(w)) continue;
            Switch_to(w.to);
            Link_receive(w.record.data(), w.record.size());
            ++n;
        }
        return n;
    }

    // The gateway asks its controller for the database, and the upload runs to its end.
    void Connect_gateway()
    {
        Switch_to(GATEWAY);
        Send_gateway_message(LINK_CODE_CONNECT, nullptr, sysmnid, dbintid);
        Pump();
    }

    // The value bytes of a parameter in a unit's saved state.
    std::vector<uint8_t> Values_of(const unit_state& u, int pidx) const
    {
        const pdef_rec& r = pdef[pidx];
        const size_t n = size_t(Pdef_element_count(pidx)) * r.esize;
        const uint8_t* v = r.value;
        if (v >= db_image && v + n <= db_image + sizeof db_image)
            return {u.image.begin() + (v - db_image), u.image.begin() + (v - db_image) + long(n)};
        if (v >= db_work_area && v + n <= db_work_area + sizeof db_work_area)
            return {u.work.begin() + (v - db_work_area), u.work.begin() + (v - db_work_area) + long(n)};
        return {};
    }

    // Names of the records of the given scopes whose values differ between the two units.
    std::vector<std::string> Differences(const char* scopes)
    {
        Save(units[current]);
        std::vector<std::string> out;
        for (int p = 0; p < PARAM_COUNT; ++p)
            if (std::strchr(scopes, pdef[p].cls[1]) && Values_of(units[0], p) != Values_of(units[1], p))
                out.push_back(Pdef_name(p));
        return out;
    }

    // The first scalar record of a scope and storage with a range to write in.
    static int Find_param(char scope, uint8_t storage, int skip = 0)
    {
        for (int p = 0; p < PARAM_COUNT; ++p) {
            const pdef_rec& r = pdef[p];
            if (r.cls[1] != scope || r.storage != storage || r.dim_count != 0 || r.change_hook) continue;
            if (r.cls[0] != 'P' && r.cls[0] != 'C') continue;
            if (r.max - r.min < 10 || r.obj_class != OBJ_NONE) continue;
            if (skip-- > 0) continue;
            return r.pnum;
        }
        return 0;
    }

    static std::string Read_file(const fs::path& p)
    {
        std::string s;
        FILE* f = std::fopen(p.c_str(), "rb");
        if (!f) return "<missing>";
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
        return s;
    }

    static void Write_file(const fs::path& p, const std::string& content)
    {
        FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }

    fs::path old_cwd, top;
    std::vector<uint8_t> fresh_image, fresh_work;
    unit_state units[2];
    int current = 0;
    size_t next_wire = 0;
};

}  // namespace link_test
