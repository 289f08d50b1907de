/*
 * Setters for an ad request under construction; each returns the builder, so calls chain and end
 * in Build(), which hands out a copy.
 */
#include "platform/ad_networks/ad_units.h"

namespace crestline {

AdRequestBuilder& AdRequestBuilder::AddKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
}

AdRequestBuilder& AdRequestBuilder::TagForChildDirectedTreatment(bool childDirected) {
    request_.childDirected = childDirected;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::AddExtra(std::string key, std::string value) {
    // Appends without a search, so a key added twice appears twice.
    request_.extras.emplace_back(std::move(key), std::move(value));
    return *this;
}

AdRequestBuilder& AdRequestBuilder::NonPersonalized(bool nonPersonalized) {
    request_.nonPersonalized = nonPersonalized;
    return *this;
}

}  // namespace crestline
