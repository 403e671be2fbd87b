/*
 * Prints the places of Debian's libgeonames (the GeoNames places of 15,000 inhabitants or
 * more, with the names of their first-level regions) as tab-separated lines:
 *   name  region name  ISO country code  latitude  longitude  population
 * make-gazetteer.js reads them to give the gazetteer's region codes their names.
 *
 * Build: cc dump-region-names.c $(pkg-config --cflags --libs geonames)
 */
#include <geonames/geonames.h>
#include <stdio.h>

int main(void) {
  const int n = geonames_get_n_cities();
  for (int i = 0; i < n; i++) {
    GeonamesCity* c = geonames_get_city(i);
    printf("%s\t%s\t%s\t%.5f\t%.5f\t%u\n", geonames_city_get_name(c), geonames_city_get_state(c),
           geonames_city_get_country_code(c), geonames_city_get_latitude(c),
           geonames_city_get_longitude(c), geonames_city_get_population(c));
    geonames_city_free(c);
  }
  return 0;
}
