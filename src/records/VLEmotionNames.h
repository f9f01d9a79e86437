#pragma once
// The emoticon names in the order of the emoticon picker. Header-only so that
// the asset generator, which draws the images and writes the tables, and the
// rich-text reader share one list.

#include <array>

namespace nk::records {

inline constexpr int kEmotionCount = 36;

inline constexpr std::array<const char*, kEmotionCount> kEmotionNames = {
    "亲亲", "弱爆", "色",     "偷笑",     "嘘",   "晕",   "惊讶", "抠鼻", "可怜",
    "流泪", "敲打", "强悍",   "闭嘴",     "奋斗", "尴尬", "鼓掌", "害羞", "惊恐",
    "太快了", "太慢了", "赞同", "反对",   "鼓掌1", "值得思考", "流汗", "疑问", "鄙视",
    "鲜花", "凋谢", "礼物",   "你好",     "再见", "高兴", "伤心", "愤怒", "无聊",
};

}  // namespace nk::records
