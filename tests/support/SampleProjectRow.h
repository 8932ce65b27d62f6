#pragma once
#include <string>

#include "Foundation/Value.h"

// The one picture address of every sample row.
constexpr const char* kSampleProjectPicture = "http://pictures/project.png";

// Row `index` of a list of projects as the server sends it: every field a
// card shows, the name and amount numbered, one picture address for all.
inline fnd::Value sampleProjectRow(long index)
{
    return {{"id", "p" + std::to_string(index)},
            {"name", "智能项目 " + std::to_string(index)},
            {"intro", "面向中小企业的一站式模型推理平台/n按调用量计费，部署时间从两周缩短到一天"},
            {"field", "人工智能"},
            {"city", "杭州"},
            {"raund", "A轮"},
            {"amount", std::to_string(500 + index)},
            {"readNum", index * 7},
            {"imageList", kSampleProjectPicture}};
}
