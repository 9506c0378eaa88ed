-- A nosso número is how the bank tells which title was paid, and the bank
-- knows one series of numbers per agreement (bank, agency, account, wallet),
-- not per unit or school year. XOVDCONV holds each agreement's one counter:
-- the next number it gives, whatever run, unit or year takes it.
CREATE TABLE XOVDCONV (
  CONV_BANCO     VARCHAR(3) NOT NULL,
  CONV_AGENCIA   VARCHAR(10) NOT NULL,
  CONV_CONTA     VARCHAR(15) NOT NULL,
  CONV_CARTEIRA  VARCHAR(10) NOT NULL,
  CONV_PROXIMO   BIGINT NOT NULL,
  CONSTRAINT PK_XOVDCONV PRIMARY KEY (CONV_BANCO, CONV_AGENCIA, CONV_CONTA, CONV_CARTEIRA)
);
-- The key of a number is its bank's: a title carries its bank (CARNUMBAN)
-- and the return readers find the paid title by bank and number, so no two
-- live titles of one bank share a number (read as a number: "0501" is 501),
-- whatever unit, year or run gave it. A title is live while it is open (no
-- payment date, or one before 1950 as the program has always read it); a
-- settled title keeps its number but no longer holds the key, so an older
-- database whose settled titles of earlier years repeat numbers still takes
-- this key. The runs never give a number any title of the bank holds.
DROP INDEX UX_XOVDCAR_NOSSO;
CREATE UNIQUE INDEX UX_XOVDCAR_NOSSO_BANCO ON XOVDCAR COMPUTED BY (
  IIF(TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))) = '' OR CARDATPAG >= DATE '1950-01-01', NULL,
      TRIM(COALESCE(CARNUMBAN, '')) || '|' || TRIM(LEADING '0' FROM TRIM(CARNOSSO)))
);
