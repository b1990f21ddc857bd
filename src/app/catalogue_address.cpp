/*
 * Gives the API's base address as text, with any password removed.
 */
#include "catalogue_address.h"

#include "common/api.h"

QString CatalogueAddress::inUse()
{
    return Api::baseUrl().toString(QUrl::RemovePassword);
}
