#pragma once
// The list's columns, once: the window's header and cells, its readers' table, the listing for
// scripts and the command line all follow this table.
#include "core/Serv.h"
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vandrel {

enum class Column { Hostname, Map, Type, Load, Ip, Ping };

struct ColumnSpec {
    std::string_view name;  // as the command line and the CSV header say it
    std::string_view title; // as the header shows it (the window translates it)
    // The record's text, which the column sorts by length, then by byte; the ping has none: it
    // sorts by its number, an unmeasured one (-1) below every measured one, 0 included.
    std::string Server::*field;
};

inline constexpr std::array<ColumnSpec, 6> kColumns{{
    {"hostname", "hostname", &Server::hostname},
    {"map", "map", &Server::map},
    {"type", "type", &Server::type},
    {"load", "load", &Server::load},
    {"ip", "IP", &Server::ip},
    {"ping", "ping", nullptr},
}};
constexpr int kSections = int(kColumns.size());

constexpr const ColumnSpec& columnSpec(Column c) {
    return kColumns[size_t(c)];
}

// The column of that name, exactly as the table spells it.
std::optional<Column> columnNamed(std::string_view name);

// A cell's text as received: the hostname without its colour codes unless `codes`, an
// unmeasured ping empty.
std::string columnText(const Server& s, Column c, bool codes);

// Every column shows the same in both records.
bool sameCells(const Server& a, const Server& b);

} // namespace vandrel
