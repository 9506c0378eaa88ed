-- Bank accounts of the boleto component's own generation form: the
-- component's account settings, the nosso-número range with the next number
-- (taken and stored in one statement) and the payee's identification.
CREATE TABLE CONTASCORRENTES (
  CHAVECONTACORRENTE         INTEGER NOT NULL,
  AGENCIACEDENTE             VARCHAR(10),
  CONTACORRENTECEDENTE       VARCHAR(15),
  BANCO                      VARCHAR(3),
  CODIGOCEDENTE              VARCHAR(20),
  INICIONOSSONUMERO          VARCHAR(20),
  FIMNOSSONUMERO             VARCHAR(20),
  PROXIMONOSSONUMERO         VARCHAR(20),
  LAYOUT_FEBRABAN240         VARCHAR(40),
  ENDERECOEMAILCEDENTE       VARCHAR(100),
  NOMECEDENTE                VARCHAR(60),
  IDENTIFICACAOCEDENTEBOLET  VARCHAR(200),
  IDENTIFICACAOCEDENTEBOL_1  VARCHAR(200),
  CARTEIRA                   VARCHAR(3),
  CPFCNPJCEDENTE             VARCHAR(20),
  CONSTRAINT PK_CONTASCORRENTES PRIMARY KEY (CHAVECONTACORRENTE)
);
